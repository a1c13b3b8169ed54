// Collections, item arrays, unit and refresh relations.
#include <gtest/gtest.h>
