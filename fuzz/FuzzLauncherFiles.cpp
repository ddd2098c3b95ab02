// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// libFuzzer target: any bytes as a launcher's file, Steam's libraryfolders.vdf
// (first byte even) or a Lutris or Bottles YAML file (odd). The readers must
// either give a tree or raise their error; nothing else may happen.
#include "platform/Errors.h"
#include "platform/Vdf.h"
#include "platform/Yaml.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text{reinterpret_cast<const char*>(data + 1), size - 1};
    try {
        if (data[0] % 2 == 0) {
            const kmfm::platform::TVdfNode root = kmfm::platform::ParseVdf(text);
            (void)root.Find("libraryfolders");
        } else {
            const kmfm::platform::TYamlNode root = kmfm::platform::ParseYaml(text);
            (void)root.Text("Name");
        }
    } catch (const kmfm::platform::Exception&) {
    }
    return 0;
}
