// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The YAML files the launchers write (Lutris's games, Bottles' bottle.yml),
// read with libyaml into a small tree: mappings, lists and plain text.
#include <string>
#include <string_view>
#include <vector>

namespace kmfm::platform {

struct TYamlEntry;

struct TYamlNode {
    enum class TKind { Null, Scalar, Sequence, Mapping };
    TKind Kind = TKind::Null;
    std::string Scalar;
    std::vector<TYamlEntry> Mapping; // in file order
    std::vector<TYamlNode> Sequence;

    // The value of key in a mapping (the first of that name); null otherwise.
    const TYamlNode* Find(std::string_view key) const;
    // The text of key's value when it is plain text; "" otherwise.
    std::string Text(std::string_view key) const;
};

// A pair of its own: std::pair would need the node complete where the node
// is still being declared.
struct TYamlEntry {
    std::string Key;
    TYamlNode Node;
};

// The file's first document. Raises platform::Exception "line N: <libyaml's
// reason>" for text that is not YAML, and for nesting deeper than a
// launcher's file has.
TYamlNode ParseYaml(std::string_view text);

} // namespace kmfm::platform
