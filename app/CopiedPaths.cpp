#include "app/CopiedPaths.h"

namespace kmfm {

std::string FileUri(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
                           byte == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 15];
        }
    }
    return uri;
}

TCopiedPaths CopiedPaths(const std::vector<std::string>& paths)
{
    TCopiedPaths copied;
    copied.GnomeCopiedFiles = "copy";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string uri = FileUri(paths[i]);
        if (i > 0)
            copied.Text += '\n';
        copied.Text += paths[i];
        copied.UriList += uri + "\r\n";
        copied.GnomeCopiedFiles += '\n' + uri;
    }
    return copied;
}

} // namespace kmfm
