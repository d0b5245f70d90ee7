// The registry as the installer uses it: keys under four roots, holding named string, 32-bit
// and binary values. The Linux host keeps it in a file of its own (RegistryFile).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "setup/model/macros.h"

namespace zephron::setup {

class Registry {
  public:
    virtual ~Registry() = default;
    virtual bool KeyExists(RegistryRoot root, const std::string& key) const = 0;
    virtual std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                                  const std::string& name) const = 0;
    virtual std::optional<std::uint32_t> ReadDword(RegistryRoot root, const std::string& key,
                                                   const std::string& name) const = 0;
    // The names of the values a key holds ("" for its default value).
    virtual std::vector<std::string> ValueNames(RegistryRoot root, const std::string& key) const = 0;
    virtual bool CreateKey(RegistryRoot root, const std::string& key) = 0;
    virtual bool WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                             const std::string& value, bool expandable = false) = 0;
    virtual bool WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                            std::uint32_t value) = 0;
    virtual bool WriteBinary(RegistryRoot root, const std::string& key, const std::string& name,
                             const std::vector<std::uint8_t>& bytes) = 0;
    virtual bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) = 0;
    // Deletes the key with everything below it.
    virtual bool DeleteKey(RegistryRoot root, const std::string& key) = 0;
};

// A registry kept in one INI-style file: a section per key ("HKEY_CURRENT_USER\Software\X"),
// a line per value (name "@" for the default value) with a type prefix ("sz:", "expand_sz:",
// "dword:", "hex:"). Names and data are percent-escaped where the INI form could not hold them.
// Key and value names match without regard to case. Every change is saved at once; a file
// left without any key is removed.
class ProfileFile;

class RegistryFile : public Registry {
  public:
    explicit RegistryFile(std::string path);

    bool KeyExists(RegistryRoot root, const std::string& key) const override;
    std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                          const std::string& name) const override;
    std::optional<std::uint32_t> ReadDword(RegistryRoot root, const std::string& key,
                                           const std::string& name) const override;
    std::vector<std::string> ValueNames(RegistryRoot root, const std::string& key) const override;
    bool CreateKey(RegistryRoot root, const std::string& key) override;
    bool WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                     const std::string& value, bool expandable = false) override;
    bool WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                    std::uint32_t value) override;
    bool WriteBinary(RegistryRoot root, const std::string& key, const std::string& name,
                     const std::vector<std::uint8_t>& bytes) override;
    bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) override;
    bool DeleteKey(RegistryRoot root, const std::string& key) override;

  private:
    std::optional<std::string> ReadRaw(RegistryRoot root, const std::string& key,
                                       const std::string& name) const;
    bool WriteRaw(RegistryRoot root, const std::string& key, const std::string& name,
                  const std::string& data);

    bool Save(const ProfileFile& file);

    std::string path_;
};

}  // namespace zephron::setup
