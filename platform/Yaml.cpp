// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/Yaml.h"

#include "platform/Errors.h"

#include <yaml.h>

namespace kmfm::platform {

namespace {

constexpr int MaxDepth = 64;

class TParser {
public:
    explicit TParser(std::string_view text)
    {
        if (!yaml_parser_initialize(&parser_))
            throw Exception("no memory for the YAML reader");
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    ~TParser() { yaml_parser_delete(&parser_); }
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    TYamlNode Document()
    {
        // Stream start, then the first document's start (or the stream's end).
        for (;;) {
            TEvent event{*this};
            if (event.Type() == YAML_STREAM_END_EVENT)
                return {};
            if (event.Type() == YAML_DOCUMENT_START_EVENT)
                break;
        }
        TEvent first{*this};
        return Node(first, 0);
    }

private:
    class TEvent {
    public:
        explicit TEvent(TParser& parser)
        {
            if (!yaml_parser_parse(&parser.parser_, &event_))
                parser.Fail();
        }
        ~TEvent() { yaml_event_delete(&event_); }
        TEvent(const TEvent&) = delete;
        TEvent& operator=(const TEvent&) = delete;
        yaml_event_type_t Type() const { return event_.type; }
        std::string Text() const
        {
            return {reinterpret_cast<const char*>(event_.data.scalar.value), event_.data.scalar.length};
        }
        std::size_t Line() const { return event_.start_mark.line + 1; }

    private:
        yaml_event_t event_{};
    };

    [[noreturn]] void Fail() const
    {
        const std::string reason = parser_.problem ? parser_.problem : "not YAML";
        throw Exception("line " + std::to_string(parser_.problem_mark.line + 1) + ": " + reason);
    }

    // The node that starts with event; reads up to its end.
    TYamlNode Node(const TEvent& event, int depth)
    {
        if (depth > MaxDepth)
            throw Exception("line " + std::to_string(event.Line()) + ": nested more than " + std::to_string(MaxDepth) +
                            " deep");
        TYamlNode node;
        switch (event.Type()) {
        case YAML_SCALAR_EVENT:
            node.Kind = TYamlNode::TKind::Scalar;
            node.Scalar = event.Text();
            return node;
        case YAML_SEQUENCE_START_EVENT:
            node.Kind = TYamlNode::TKind::Sequence;
            for (;;) {
                TEvent item{*this};
                if (item.Type() == YAML_SEQUENCE_END_EVENT)
                    return node;
                node.Sequence.push_back(Node(item, depth + 1));
            }
        case YAML_MAPPING_START_EVENT:
            node.Kind = TYamlNode::TKind::Mapping;
            for (;;) {
                TEvent key{*this};
                if (key.Type() == YAML_MAPPING_END_EVENT)
                    return node;
                // Keys that are not plain text (lists, mappings) name nothing
                // a launcher's file has: read past them.
                TYamlNode keyNode = Node(key, depth + 1);
                TEvent value{*this};
                TYamlNode valueNode = Node(value, depth + 1);
                if (keyNode.Kind == TYamlNode::TKind::Scalar)
                    node.Mapping.push_back({std::move(keyNode.Scalar), std::move(valueNode)});
            }
        default: // an alias: the launchers write none, and it means nothing here
            return node;
        }
    }

    yaml_parser_t parser_{};
};

} // namespace

const TYamlNode* TYamlNode::Find(std::string_view key) const
{
    for (const auto& [name, value] : Mapping)
        if (name == key)
            return &value;
    return nullptr;
}

std::string TYamlNode::Text(std::string_view key) const
{
    const TYamlNode* value = Find(key);
    return value && value->Kind == TKind::Scalar ? value->Scalar : std::string{};
}

TYamlNode ParseYaml(std::string_view text)
{
    return TParser{text}.Document();
}

} // namespace kmfm::platform
