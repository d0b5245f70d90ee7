// The files the intake touches: the uploads it reads and removes. Names are built
// only from checked parts; uploads are opened without following links and only when they are
// plain files, so nothing outside the server's folders is ever read or written.
#pragma once

#include <optional>
#include <string>

namespace zephron::server {

enum class UploadRead { Ok, Missing, TooLarge };

// Reads at most `maxBytes` of the plain file `name` in `folder`; a longer file is TooLarge.
UploadRead ReadUpload(const std::string& folder, const std::string& name, std::size_t maxBytes,
                      std::string& bytes);
void RemoveUpload(const std::string& folder, const std::string& name);
// Whether `folder`/`name` is there at all (a link or a plain file alike).
bool UploadPresent(const std::string& folder, const std::string& name);
// Removes plain files in `folder` older than `maxAgeSeconds`: halves of submissions whose other
// file or browser call never came. Returns how many went.
int RemoveStaleUploads(const std::string& folder, int maxAgeSeconds);

}  // namespace zephron::server
