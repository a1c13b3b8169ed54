/*
 * Reads a device image into name and value pairs, handing the shared JSON code its own parser,
 * messages and file type.
 */
#include "tools/ddhost/device_image.h"

#include "tools/ddhost/json_file.h"
#include "tools/ddhost/names.h"

namespace ddhost {

void BadImage(const std::string& file, const std::string& why) { Bad(FileOf::Image, file, why); }

DeviceImage LoadDeviceImage(const std::string& file) { return Load(file, FileOf::Image, &ParseDeviceImage); }

DeviceImage ParseDeviceImage(const std::string& file, std::string_view content) {
  DeviceImage image;
  image.file = file;
  // Throws unless the content is a JSON object; a key standing twice is refused there, so names
  // are unique below.
  const json j = ObjectOf(file, content, FileOf::Image, "not a JSON object from variable names to values");
  for (const auto& [name, value] : j.items()) {
    image.values.emplace_back(name, WrittenOf(value, "the value of '" + Named(name) + "'", file, FileOf::Image));
  }
  return image;
}

}  // namespace ddhost
