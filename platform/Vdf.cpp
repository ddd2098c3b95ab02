// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/Vdf.h"

#include "platform/AsciiCase.h"
#include "platform/Errors.h"

#include <cerrno>
#include <fstream>

namespace kmfm::platform {

namespace {

// Deeper than any file Steam writes, shallow enough for the stack.
constexpr int MaxDepth = 64;
// libraryfolders.vdf is a few kilobytes; a file this size is not one.
constexpr std::streamoff MaxFileSize = 16 << 20;

class TParser {
public:
    explicit TParser(std::string_view text) : text_{text} {}

    TVdfNode Document()
    {
        TVdfNode root;
        root.Block = true;
        Entries(root, 0);
        if (pos_ < text_.size())
            Fail("a \"}\" that closes no block");
        return root;
    }

private:
    enum class TKind { End, Open, Close, Text };

    struct TToken {
        TKind Kind;
        std::string Text;
    };

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw Exception(what + " at line " + std::to_string(line_));
    }

    void SkipBlanks()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else {
                return;
            }
        }
    }

    TToken Next()
    {
        SkipBlanks();
        if (pos_ >= text_.size())
            return {TKind::End, {}};
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            return {TKind::Open, {}};
        }
        if (c == '}') {
            ++pos_;
            return {TKind::Close, {}};
        }
        std::string out;
        if (c == '"') {
            const int startLine = line_;
            ++pos_;
            while (true) {
                if (pos_ >= text_.size())
                    throw Exception("a quoted text that is never closed, from line " + std::to_string(startLine));
                const char d = text_[pos_++];
                if (d == '"')
                    break;
                if (d == '\n')
                    ++line_;
                if (d == '\\' && pos_ < text_.size()) {
                    const char e = text_[pos_++];
                    out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    continue;
                }
                out += d;
            }
            return {TKind::Text, out};
        }
        // An unquoted word, as older files have for some values.
        while (pos_ < text_.size()) {
            const char d = text_[pos_];
            if (d == ' ' || d == '\t' || d == '\r' || d == '\n' || d == '"' || d == '{' || d == '}')
                break;
            out += d;
            ++pos_;
        }
        return {TKind::Text, out};
    }

    // Reads key-value pairs into block until its "}" (depth > 0) or the end.
    void Entries(TVdfNode& block, int depth)
    {
        if (depth > MaxDepth)
            Fail("blocks nested more than " + std::to_string(MaxDepth) + " deep");
        while (true) {
            TToken key = Next();
            if (key.Kind == TKind::End) {
                if (depth > 0)
                    Fail("a block that is never closed");
                return;
            }
            if (key.Kind == TKind::Close) {
                if (depth == 0) {
                    --pos_; // left for Document to report
                    return;
                }
                return;
            }
            if (key.Kind == TKind::Open)
                Fail("a \"{\" where a key was expected");
            TToken value = Next();
            TVdfNode child;
            if (value.Kind == TKind::Text) {
                child.Value = std::move(value.Text);
            } else if (value.Kind == TKind::Open) {
                child.Block = true;
                Entries(child, depth + 1);
            } else {
                Fail("the key \"" + key.Text + "\" without a value");
            }
            block.Children.push_back({std::move(key.Text), std::move(child)});
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

} // namespace

const TVdfNode* TVdfNode::Find(std::string_view key) const
{
    const std::string wanted = AsciiLower(key);
    for (const auto& [name, node] : Children)
        if (AsciiLower(name) == wanted)
            return &node;
    return nullptr;
}

TVdfNode ParseVdf(std::string_view text)
{
    return TParser{text}.Document();
}

TVdfNode ReadVdfFile(const std::string& fileName)
{
    std::ifstream in{fileName, std::ios::binary | std::ios::ate};
    if (!in)
        RaiseInOutError(errno, fileName);
    const std::streamoff size = in.tellg();
    if (size > MaxFileSize)
        throw Exception(fileName + ": too large for a Steam library list (" + std::to_string(size) + " bytes)");
    in.seekg(0);
    std::string text(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.gcount() != static_cast<std::streamsize>(text.size()))
        RaiseInOutError(EIO, fileName);
    try {
        return ParseVdf(text);
    } catch (const Exception& e) {
        throw Exception(fileName + ": " + e.what());
    }
}

} // namespace kmfm::platform
