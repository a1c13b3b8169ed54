// The common-practice commands: what the host holds after each request.
#include <gtest/gtest.h>
