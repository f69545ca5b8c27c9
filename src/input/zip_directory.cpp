// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/zip_directory.h"

#include <string>
#include <vector>

#include "input/zip_layout.h"

namespace serix {

namespace {

using namespace zip_layout;
constexpr std::uint32_t kZip64Mark = 0xffffffffu;

}  // namespace

std::optional<std::uint64_t> ZipUnpackedSize(std::string_view b) {
    if (b.size() < kEndRecord) return std::nullopt;
    // The end record is the last 22 bytes and a comment of up to 65535 bytes.
    std::size_t end = b.size() - kEndRecord;
    const std::size_t lowest = end > 65535 ? end - 65535 : 0;
    while (Le(b, end, 4) != 0x06054b50u) {
        if (end == lowest) return std::nullopt;
        --end;
    }
    // The record counts the entries twice (on this disk, and in all); a reader may go by either,
    // by the directory's size, or by the entries' signatures up to the end record, so every entry
    // found by any of these is counted.
    const std::uint32_t onDisk = Le(b, end + 8, 2);
    const std::uint32_t inAll = Le(b, end + 10, 2);
    const std::uint32_t count = onDisk > inAll ? onDisk : inAll;
    const std::uint32_t size = Le(b, end + 12, 4);
    const std::uint32_t offset = Le(b, end + 16, 4);
    if (size == kZip64Mark || offset == kZip64Mark || std::uint64_t{offset} + size > end) return std::nullopt;
    std::uint64_t total = 0;
    std::size_t at = offset;
    for (std::uint32_t i = 0; i < count || (at + kEntryHeader <= end && Le(b, at, 4) == 0x02014b50u); ++i) {
        if (at + kEntryHeader > end || Le(b, at, 4) != 0x02014b50u) return std::nullopt;
        const std::uint32_t packed = Le(b, at + 20, 4);
        const std::uint32_t unpacked = Le(b, at + 24, 4);
        // The entry's local header repeats the sizes, and a reader may take them from there.
        const std::uint32_t local = Le(b, at + 42, 4);
        if (std::uint64_t{local} + kLocalHeader > end || Le(b, local, 4) != 0x04034b50u) return std::nullopt;
        const std::uint32_t localPacked = Le(b, local + 18, 4);
        const std::uint32_t localUnpacked = Le(b, local + 22, 4);
        for (std::uint32_t n : {packed, unpacked, localPacked, localUnpacked})
            if (n == kZip64Mark) return std::nullopt;
        // Packed bytes lie within the archive.
        if (packed > b.size() || localPacked > b.size()) return std::nullopt;
        // No genuine entry unpacks to more than its packed bytes can give: a stored one to just
        // them, a deflated one to at most 1032 times them (deflate's largest ratio). The library
        // allocates the declared size before it unpacks, so a larger declaration is refused.
        const std::uint32_t method = Le(b, at + 10, 2);
        auto possible = [method](std::uint64_t p) { return method == 0 ? p : p * 1032 + 1024; };
        if (unpacked > possible(packed) || localUnpacked > possible(localPacked > packed ? localPacked : packed))
            return std::nullopt;
        total += unpacked > localUnpacked ? unpacked : localUnpacked;
        at += kEntryHeader + Le(b, at + 28, 2) + Le(b, at + 30, 2) + Le(b, at + 32, 2);
    }
    return total;
}

namespace {

// A forward scan of an XML text that stops at the first fault.
class XmlScan {
public:
    XmlScan(std::string_view x, std::size_t knownBegin, std::size_t knownEnd)
        : x_(x), knownBegin_(knownBegin), knownEnd_(knownEnd) {}

    bool Document() {
        if (x_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
        bool rootSeen = false;
        std::vector<std::string_view> open;
        while (i_ < x_.size()) {
            // The known content, met as the content of its element, is passed over.
            if (i_ == knownBegin_ && knownEnd_ > knownBegin_ && knownEnd_ <= x_.size() && !open.empty() &&
                open.size() + kKnownDepth < kDeepest) {
                i_ = knownEnd_;
                continue;
            }
            if (x_[i_] != '<') {
                const std::size_t next = x_.find('<', i_);
                const std::string_view text = x_.substr(i_, next == std::string_view::npos ? x_.size() - i_ : next - i_);
                if (!References(text)) return false;
                // Outside the root only blanks.
                if (open.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos) return false;
                i_ += text.size();
                continue;
            }
            if (Starts("<?")) {
                // Declarations are read as tags are (the library parses their attributes).
                i_ += 2;
                if (Name().empty() || !Attributes() || !Take('?') || !Take('>')) return false;
            } else if (Starts("<!--")) {
                if (!Skip("-->")) return false;
            } else if (Starts("<![CDATA[")) {
                if (open.empty() || !Skip("]]>")) return false;
            } else if (Starts("<!")) {
                return false;  // a document type declaration, or worse
            } else if (Starts("</")) {
                i_ += 2;
                const std::string_view name = Name();
                Blanks();
                if (name.empty() || open.empty() || open.back() != name || !Take('>')) return false;
                open.pop_back();
            } else {
                ++i_;
                const std::string_view name = Name();
                if (name.empty() || (open.empty() && rootSeen)) return false;
                if (!Attributes()) return false;
                if (Take('/')) {
                    if (!Take('>')) return false;
                    rootSeen = true;
                } else {
                    if (!Take('>') || open.size() >= kDeepest) return false;
                    open.push_back(name);
                    rootSeen = true;
                }
            }
        }
        return rootSeen && open.empty();
    }

private:
    static constexpr std::size_t kDeepest = 1000;
    static constexpr std::size_t kKnownDepth = 4;

    bool Starts(std::string_view s) const { return x_.substr(i_, s.size()) == s; }
    bool Skip(std::string_view end) {
        const std::size_t at = x_.find(end, i_);
        if (at == std::string_view::npos) return false;
        i_ = at + end.size();
        return true;
    }
    bool Take(char c) {
        if (i_ >= x_.size() || x_[i_] != c) return false;
        ++i_;
        return true;
    }
    bool Blanks() {
        const std::size_t from = i_;
        while (i_ < x_.size() && (x_[i_] == ' ' || x_[i_] == '\t' || x_[i_] == '\r' || x_[i_] == '\n')) ++i_;
        return i_ > from;
    }
    static bool NameChar(char c, bool first) {
        const auto u = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80) return true;
        return !first && ((c >= '0' && c <= '9') || c == '-' || c == '.');
    }
    std::string_view Name() {
        const std::size_t from = i_;
        while (i_ < x_.size() && NameChar(x_[i_], i_ == from)) ++i_;
        return x_.substr(from, i_ - from);
    }
    bool Attributes() {
        for (;;) {
            const bool spaced = Blanks();
            if (i_ >= x_.size()) return false;
            if (x_[i_] == '>' || x_[i_] == '/' || x_[i_] == '?') return true;
            if (!spaced || Name().empty()) return false;
            Blanks();
            if (!Take('=')) return false;
            Blanks();
            if (i_ >= x_.size() || (x_[i_] != '"' && x_[i_] != '\'')) return false;
            const char quote = x_[i_++];
            const std::size_t end = x_.find(quote, i_);
            if (end == std::string_view::npos) return false;
            const std::string_view value = x_.substr(i_, end - i_);
            if (value.find('<') != std::string_view::npos || !References(value)) return false;
            i_ = end + 1;
        }
    }
    static bool References(std::string_view t) {
        for (std::size_t at = t.find('&'); at != std::string_view::npos; at = t.find('&', at + 1)) {
            const std::size_t semi = t.find(';', at);
            if (semi == std::string_view::npos) return false;
            const std::string_view ref = t.substr(at + 1, semi - at - 1);
            if (ref == "amp" || ref == "lt" || ref == "gt" || ref == "quot" || ref == "apos") continue;
            if (ref.size() < 2 || ref.front() != '#') return false;
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty() || digits.size() > 7) return false;
            for (char c : digits)
                if (!((c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))))) return false;
        }
        return true;
    }

    std::string_view x_;
    std::size_t knownBegin_, knownEnd_;
    std::size_t i_ = 0;
};

}  // namespace

bool IsWellFormedXml(std::string_view xml, std::size_t knownBegin, std::size_t knownEnd) {
    return XmlScan(xml, knownBegin, knownEnd).Document();
}

}  // namespace serix
