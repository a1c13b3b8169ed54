// A shared file that loads but is no server: it has none of the four exports.
extern "C" int NotADeviceDescriptionServer() { return 0; }
