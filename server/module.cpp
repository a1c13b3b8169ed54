// The server file: the server library linked whole, so its four exports stand in the file.
#include "server/exports.h"
