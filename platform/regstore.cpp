#include "platform/regstore.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

bool Clean(std::string_view text) { return text.find_first_of("\t\r\n") == std::string_view::npos; }

HRESULT Load(std::map<std::string, std::string>& entries) {
  entries.clear();
  const std::string path = RegistryPath();
  if (path.empty()) return REGDB_E_READREGDB;
  std::error_code ec;
  if (!fs::exists(path, ec)) return S_OK;
  std::ifstream in(path);
  if (!in) return REGDB_E_READREGDB;
  std::string line;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;  // not ours: passed over, dropped on the next write
    entries[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return S_OK;
}

HRESULT Save(const std::map<std::string, std::string>& entries) {
  const fs::path path = RegistryPath();
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::path temp = path.string() + ".tmp." + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return REGDB_E_WRITEREGDB;
    for (const auto& [key, value] : entries) out << key << '\t' << value << '\n';
    if (!out.flush()) return REGDB_E_WRITEREGDB;
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return REGDB_E_WRITEREGDB;
  }
  return S_OK;
}

bool Below(std::string_view key, std::string_view root) {
  if (key.size() < root.size() || key.substr(0, root.size()) != root) return false;
  return key.size() == root.size() || key[root.size()] == '\\';
}

}  // namespace

std::string RegistryPath() {
  if (const char* set = std::getenv("DDPLATFORM_REGISTRY"); set != nullptr && *set != '\0') return set;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::string(xdg) + "/ddplatform/registry";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.config/ddplatform/registry";
  }
  return {};
}

HRESULT RegistrySet(std::string_view key, std::string_view value) {
  if (key.empty() || !Clean(key) || !Clean(value)) return E_INVALIDARG;
  std::map<std::string, std::string> entries;
  if (HRESULT hr = Load(entries); Failed(hr)) return hr;
  entries[std::string(key)] = std::string(value);
  return Save(entries);
}

HRESULT RegistryGet(std::string_view key, std::string& value) {
  std::map<std::string, std::string> entries;
  if (HRESULT hr = Load(entries); Failed(hr)) return hr;
  auto it = entries.find(std::string(key));
  if (it == entries.end()) return REGDB_E_KEYMISSING;
  value = it->second;
  return S_OK;
}

HRESULT RegistryDeleteTree(std::string_view key) {
  if (key.empty()) return E_INVALIDARG;
  std::map<std::string, std::string> entries;
  if (HRESULT hr = Load(entries); Failed(hr)) return hr;
  const auto before = entries.size();
  std::erase_if(entries, [&](const auto& e) { return Below(e.first, key); });
  return entries.size() == before ? S_OK : Save(entries);
}

HRESULT RegistryReadAll(std::map<std::string, std::string>& entries) { return Load(entries); }

}  // namespace platform
