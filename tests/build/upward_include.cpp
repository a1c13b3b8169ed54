// An item that reaches up into the server frame: the items layer does not see it.
#include "server/dispatch.h"
