// The installer's registry on Windows: the system registry through the registry functions.
#pragma once

#include "setup/model/registry.h"

namespace zephron::setup {

// Implements Registry with no fields and no open handles between calls: every method opens its own
// key and closes it before returning. Reads give nullopt or an empty list on any failure, writes
// and deletes give false, and the writers create a missing key themselves.
class WindowsRegistry : public Registry {
  public:
    bool KeyExists(RegistryRoot root, const std::string& key) const override;
    std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                          const std::string& name) const override;
    std::optional<std::uint32_t> ReadDword(RegistryRoot root, const std::string& key,
                                           const std::string& name) const override;
    std::vector<std::string> ValueNames(RegistryRoot root, const std::string& key) const override;
    bool CreateKey(RegistryRoot root, const std::string& key) override;
    // expandable picks REG_EXPAND_SZ over REG_SZ; the text is stored exactly as given, with
    // variables left unexpanded.
    bool WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                     const std::string& value, bool expandable = false) override;
    bool WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                    std::uint32_t value) override;
    bool WriteBinary(RegistryRoot root, const std::string& key, const std::string& name,
                     const std::vector<std::uint8_t>& bytes) override;
    bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) override;
    bool DeleteKey(RegistryRoot root, const std::string& key) override;
};

}  // namespace zephron::setup
