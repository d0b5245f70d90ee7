/*
 * Carries out the Registry operations on the Windows registry through the wide-character registry
 * API. Each public method maps the RegistryRoot to a predefined root key and opens or creates the
 * subkey through an OpenKey, which closes it when the method returns. Names and data go from UTF-8
 * to UTF-16 with Wide and back with Utf8. Every failure becomes false, an empty optional or an
 * empty list. The three writers share SetValue, which creates a missing key before storing the
 * value, so a write never needs a CreateKey first.
 */
#include "setup/windows/windows_registry.h"

#include <windows.h>

#include "setup/windows/wide_text.h"

namespace zephron::setup {
namespace {

// Any value other than the three named roots, CurrentUser included, falls through to
// HKEY_CURRENT_USER.
HKEY RootKey(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot:
            return HKEY_CLASSES_ROOT;
        case RegistryRoot::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case RegistryRoot::Users:
            return HKEY_USERS;
        case RegistryRoot::CurrentUser:
            break;
    }
    return HKEY_CURRENT_USER;
}

// An open key, closed when it goes.
class OpenKey {
  public:
    // create selects RegCreateKeyExW, which opens the key or makes it along with any missing
    // parents, over RegOpenKeyExW, which only opens an existing key. On any failure key_ is reset
    // to nullptr, so the bool test reports false and the destructor closes nothing.
    OpenKey(RegistryRoot root, const std::string& key, REGSAM access, bool create) {
        const std::wstring path = Wide(key);
        const LONG status = create ? RegCreateKeyExW(RootKey(root), path.c_str(), 0, nullptr, 0, access,
                                                     nullptr, &key_, nullptr)
                                   : RegOpenKeyExW(RootKey(root), path.c_str(), 0, access, &key_);
        if (status != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~OpenKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }

  private:
    HKEY key_ = nullptr;
};

// Opens with create set, so writing a value into a key that does not yet exist still succeeds in
// one call; size is a byte count, narrowed to DWORD.
bool SetValue(RegistryRoot root, const std::string& key, const std::string& name, DWORD type,
              const void* data, std::size_t size) {
    OpenKey open(root, key, KEY_SET_VALUE, true);
    return open && RegSetValueExW(open.get(), Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data),
                                  static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

}  // namespace

bool WindowsRegistry::KeyExists(RegistryRoot root, const std::string& key) const {
    return static_cast<bool>(OpenKey(root, key, KEY_READ, false));
}

std::optional<std::string> WindowsRegistry::ReadString(RegistryRoot root, const std::string& key,
                                                       const std::string& name) const {
    OpenKey open(root, key, KEY_QUERY_VALUE, false);
    if (!open) {
        return std::nullopt;
    }
    const std::wstring valueName = Wide(name);
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns the type and byte size. A value of any type
    // other than REG_SZ or REG_EXPAND_SZ gives nullopt, and REG_EXPAND_SZ text comes back with its
    // variables unexpanded.
    if (RegQueryValueExW(open.get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    // One spare wide character beyond the reported size leaves room for a terminator the stored
    // data may lack; for example, 10 reported bytes give 6 characters, a 12-byte buffer.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(open.get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                         &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Cuts the string to the bytes actually returned, then strips every trailing null, which
    // removes the stored terminator and the spare one alike.
    value.resize(size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') {
        value.pop_back();
    }
    return Utf8(value);
}

std::optional<std::uint32_t> WindowsRegistry::ReadDword(RegistryRoot root, const std::string& key,
                                                        const std::string& name) const {
    OpenKey open(root, key, KEY_QUERY_VALUE, false);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // Reads straight into a 4-byte DWORD, so a larger value fails the query; a value of any type
    // other than REG_DWORD also gives nullopt.
    if (!open ||
        RegQueryValueExW(open.get(), Wide(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> WindowsRegistry::ValueNames(RegistryRoot root, const std::string& key) const {
    std::vector<std::string> names;
    OpenKey open(root, key, KEY_QUERY_VALUE, false);
    if (!open) {
        return names;
    }
    // Counts up by index until the first error, normally the end of the list, and any other error
    // also ends the list quietly. length is reset on each pass because the call overwrites it with
    // the name's length; 16384 characters covers the registry's longest value name plus its null.
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        DWORD length = 16384;
        if (RegEnumValueW(open.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.push_back(Utf8(std::wstring(name, length)));
    }
    return names;
}

bool WindowsRegistry::CreateKey(RegistryRoot root, const std::string& key) {
    // Opened with create set, so a key that already exists also counts as success.
    return static_cast<bool>(OpenKey(root, key, KEY_READ, true));
}

bool WindowsRegistry::WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                                  const std::string& value, bool expandable) {
    const std::wstring data = Wide(value);
    // The byte size includes the terminating null: two bytes for each character plus two.
    return SetValue(root, key, name, expandable ? REG_EXPAND_SZ : REG_SZ, data.c_str(),
                    (data.size() + 1) * sizeof(wchar_t));
}

bool WindowsRegistry::WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                                 std::uint32_t value) {
    const DWORD data = value;
    return SetValue(root, key, name, REG_DWORD, &data, sizeof(data));
}

bool WindowsRegistry::WriteBinary(RegistryRoot root, const std::string& key, const std::string& name,
                                  const std::vector<std::uint8_t>& bytes) {
    return SetValue(root, key, name, REG_BINARY, bytes.data(), bytes.size());
}

bool WindowsRegistry::DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) {
    OpenKey open(root, key, KEY_SET_VALUE, false);
    return open && RegDeleteValueW(open.get(), Wide(name).c_str()) == ERROR_SUCCESS;
}

// Returns false both when the key is absent and when the delete fails.
bool WindowsRegistry::DeleteKey(RegistryRoot root, const std::string& key) {
    if (key.empty()) {
        return false;  // never a whole root
    }
    // With a subkey named, RegDeleteTree removes that key as well as everything below it.
    return RegDeleteTreeW(RootKey(root), Wide(key).c_str()) == ERROR_SUCCESS;
}

}  // namespace zephron::setup
