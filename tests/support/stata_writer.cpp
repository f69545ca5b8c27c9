// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/stata_writer.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace serix::testing {

namespace {

// Lays out a Stata data set byte by byte in memory. StataBytes checks the variables against the
// release, then picks OldRelease for the binary header or, from 117 on, TaggedRelease. Both append
// to one Out, which holds the byte order for every number, and share WriteRow for the cells and
// WriteValueLabels for the label tables. Long strings met in the rows are collected and written
// after the data, and the map of section offsets is filled in last, when all positions are known.
class Out {
public:
    explicit Out(bool highByteFirst) : high_(highByteFirst) {}

    // Writes the low width bytes of v and drops the rest. With width 2, 0x0102 becomes 01 02 high
    // byte first and 02 01 low byte first. Dropping the upper bytes also keeps a sign-extended
    // negative number right: -1 becomes ff ff.
    void Number(std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (high_ ? width - 1 - i : i);
            bytes_ += static_cast<char>((v >> shift) & 0xff);
        }
    }
    void Text(const std::string& s) { bytes_ += s; }
    // s, cut or padded with bytes 0 to exactly width bytes.
    void Field(const std::string& s, int width) {
        bytes_ += s.substr(0, static_cast<std::size_t>(width));
        if (static_cast<int>(s.size()) < width) bytes_.append(static_cast<std::size_t>(width) - s.size(), '\0');
    }
    void Zeros(std::size_t n) { bytes_.append(n, '\0'); }
    std::size_t Size() const { return bytes_.size(); }
    // Overwrites a number whose room was reserved earlier. The width must be that of the reserved
    // room; the size then stays the same and offsets already recorded remain valid.
    void PatchNumber(std::size_t at, std::uint64_t v, int width) {
        Out tmp(high_);
        tmp.Number(v, width);
        bytes_.replace(at, static_cast<std::size_t>(width), tmp.bytes_);
    }
    std::string& Bytes() { return bytes_; }

private:
    bool high_;
    std::string bytes_;
};

// Bytes that one cell takes in a data row. A StrL cell takes 8 whatever its text, because the row
// holds only a reference to it.
int ValueWidth(const StataVariable& v, int release) {
    switch (v.kind) {
        case StataKind::Byte: return 1;
        case StataKind::Int: return 2;
        case StataKind::Long: return 4;
        case StataKind::Float: return 4;
        case StataKind::Double: return 8;
        case StataKind::Str: return v.width;
        case StataKind::StrL:
            if (release < 117) throw std::logic_error("strL needs release 117 or later");
            return 8;
    }
    return 0;
}

// From release 113 on, the top 27 values of each whole type are missing codes: k is 0 for '.', 1
// for 'a' and 26 for 'z', so a Byte runs from 101 to 127. Earlier releases have the top value
// alone, and the letter plays no part.
void WriteMissing(Out& out, StataKind kind, char letter, int release) {
    const std::uint64_t k = letter == '.' ? 0 : static_cast<std::uint64_t>(letter - 'a' + 1);
    const bool many = release >= 113;
    switch (kind) {
        case StataKind::Byte: out.Number(many ? 101 + k : 127, 1); break;
        case StataKind::Int: out.Number(many ? 32741 + k : 32767, 2); break;
        case StataKind::Long: out.Number(many ? 2147483621u + k : 2147483647u, 4); break;
        // The floating types put the letter into the bits of one huge number: '.' is 0x7f000000
        // and 'a' 0x7f000800 as a Float. The release is not consulted here, so data for releases
        // before 113 must keep to '.'.
        case StataKind::Float: out.Number(0x7f000000u + (k << 11), 4); break;
        case StataKind::Double: out.Number(0x7fe0000000000000ull + (k << 40), 8); break;
        default: throw std::logic_error("a missing value needs a numeric variable");
    }
}

// The whole types go through a signed integer first, since converting a negative double straight
// to an unsigned type is undefined. The range is not checked: 101 in a Byte reads back as missing
// from release 113 on.
void WriteNumber(Out& out, StataKind kind, double x) {
    switch (kind) {
        case StataKind::Byte: out.Number(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)), 1); break;
        case StataKind::Int: out.Number(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)), 2); break;
        case StataKind::Long: out.Number(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)), 4); break;
        case StataKind::Float: out.Number(std::bit_cast<std::uint32_t>(static_cast<float>(x)), 4); break;
        case StataKind::Double: out.Number(std::bit_cast<std::uint64_t>(x), 8); break;
        default: throw std::logic_error("a number needs a numeric variable");
    }
}

// Bits of a long-string reference taken by the variable number (the rest hold the observation).
int StrlVariableBits(int release) { return release == 117 ? 32 : release == 118 ? 16 : 24; }

// v is the variable and o the observation, both counted from 1. The same pair stands in the row's
// cell and in the <strls> entry, which is how a reader joins the two.
struct LongString {
    std::uint64_t v, o;
    std::string text;
};

// One data row; long strings are numbered (variable, observation) and collected for <strls>.
void WriteRow(Out& out, const StataData& d, std::size_t obs, std::vector<LongString>& strls) {
    const auto& row = d.rows[obs];
    // Cells stand in the file without separators, so one cell too few would shift all data after
    // it.
    if (row.size() != d.variables.size()) throw std::logic_error("a row needs one cell per variable");
    for (std::size_t i = 0; i < row.size(); ++i) {
        const StataVariable& var = d.variables[i];
        const StataCell& cell = row[i];
        if (const auto* missing = std::get_if<StataMissing>(&cell)) {
            WriteMissing(out, var.kind, missing->letter, d.release);
        } else if (const auto* x = std::get_if<double>(&cell)) {
            WriteNumber(out, var.kind, *x);
        } else {
            const std::string& s = std::get<std::string>(cell);
            if (var.kind == StataKind::Str) {
                out.Field(s, var.width);
            } else if (var.kind == StataKind::StrL) {
                // An empty long string keeps the reference (0, 0) and gets no entry in strls.
                std::uint64_t v = 0, o = 0;
                if (!s.empty()) {
                    v = i + 1;
                    o = obs + 1;
                    strls.push_back({v, o, s});
                }
                // The variable number fills the low bits and the observation those above. In
                // release 118, variable 2 of observation 3 gives 2 + 3 * 65536 = 196610.
                out.Number(v | (o << StrlVariableBits(d.release)), 8);
            } else {
                throw std::logic_error("a text needs a string variable");
            }
        }
    }
}

// The tables of releases 105 and later: length, name, padding, then n, text length, offsets,
// values and texts. The tagged releases wrap each in <lbl>.
void WriteValueLabels(Out& out, const StataData& d, int nameWidth, bool tagged) {
    for (const auto& [name, labels] : d.valueLabels) {
        // The oldest tables start with the number of labels, not a byte length, and have no
        // offsets: all values come first, then all labels in fields of 8 bytes, where longer ones
        // are cut.
        if (d.release <= 104) {
            out.Number(labels.size(), 2);
            out.Field(name, 9);
            out.Zeros(1);
            for (const auto& [value, label] : labels) out.Number(static_cast<std::uint64_t>(value), 2);
            for (const auto& [value, label] : labels) out.Field(label, 8);
            continue;
        }
        std::string texts;
        std::vector<std::uint64_t> offsets;
        for (const auto& [value, label] : labels) {
            // An offset is the place in texts where a label starts, so it is taken before the
            // label is added. "No" and "Yes" get 0 and 3, and texts ends at 7 bytes with both
            // closing zeros.
            offsets.push_back(texts.size());
            texts += label + '\0';
        }
        if (tagged) out.Text("<lbl>");
        // The length counts what follows the name and its padding: two counts of 4 bytes, an
        // offset and a value per label, and the texts. For "No" and "Yes" that is 8 + 16 + 7 = 31.
        out.Number(8 + 8 * labels.size() + texts.size(), 4);
        out.Field(name, nameWidth);
        out.Zeros(3);
        out.Number(labels.size(), 4);
        out.Number(texts.size(), 4);
        for (std::uint64_t o : offsets) out.Number(o, 4);
        for (const auto& [value, label] : labels) out.Number(static_cast<std::uint32_t>(value), 4);
        out.Text(texts);
        if (tagged) out.Text("</lbl>");
    }
}

std::string OldRelease(const StataData& d) {
    const int rel = d.release;
    // Field widths grow with the release, and readers find each block by them alone. Release 113,
    // for example, has names of 33 bytes, labels of 81, formats of 12 and expansion lengths of 4.
    const int nameWidth = rel < 110 ? 9 : 33;
    const int labelWidth = rel < 108 ? 32 : 81;
    const int formatWidth = rel < 105 ? 7 : rel < 114 ? 12 : 49;
    const int lengthWidth = rel < 110 ? 2 : 4;
    const std::size_t nvar = d.variables.size();

    Out out(d.highByteFirst);
    // The release and the byte order are single bytes, so a reader can take them in before it
    // knows how to read the wider numbers.
    out.Number(static_cast<std::uint64_t>(rel), 1);
    out.Number(d.highByteFirst ? 1 : 2, 1);
    out.Number(1, 1);
    out.Number(0, 1);
    out.Number(nvar, 2);
    out.Number(d.rows.size(), 4);
    out.Field("test data", labelWidth);
    if (rel >= 105) out.Field("01 Jan 2000 12:00", 18);
    for (const StataVariable& v : d.variables) {
        if (v.kind == StataKind::Str) {
            // Up to release 110 a Str of 12 bytes has type 139, later simply 12. The type is one
            // byte, so the width must leave it within 255.
            out.Number(static_cast<std::uint64_t>(rel <= 110 ? v.width + 127 : v.width), 1);
        } else {
            const char* chars = "bilfd";
            // Both codings rely on the order of StataKind from Byte to Double: Long is 2, hence
            // 'l' or 253. StataBytes has already refused StrL here, so k stays within chars.
            const int k = static_cast<int>(v.kind);
            out.Number(rel <= 110 ? static_cast<std::uint64_t>(chars[k]) : static_cast<std::uint64_t>(251 + k), 1);
        }
    }
    for (const StataVariable& v : d.variables) out.Field(v.name, nameWidth);
    // The sort list has one entry more than there are variables, for its closing 0; all zeros
    // means that no sort order is stated.
    out.Zeros((nvar + 1) * 2);
    for (const StataVariable& v : d.variables) out.Field(v.format, formatWidth);
    for (const StataVariable& v : d.variables) out.Field(v.labelName, nameWidth);
    out.Zeros(nvar * static_cast<std::size_t>(labelWidth));
    if (rel >= 105) {
        // One expansion field of type 1 with 5 bytes of content, then type 0 with length 0, which
        // ends the list.
        out.Number(1, 1);
        out.Number(5, lengthWidth);
        out.Text("notes");
        out.Number(0, 1);
        out.Number(0, lengthWidth);
    }
    // WriteRow needs a list to fill, but without StrL variables nothing is added to it.
    std::vector<LongString> unused;
    for (std::size_t r = 0; r < d.rows.size(); ++r) WriteRow(out, d, r, unused);
    WriteValueLabels(out, d, nameWidth, false);
    return out.Bytes();
}

std::string TaggedRelease(const StataData& d) {
    const int rel = d.release;
    const bool wide = rel >= 118;
    const int nameWidth = wide ? 129 : 33;
    const int countWidth = rel == 119 ? 4 : 2;
    const std::size_t nvar = d.variables.size();

    Out out(d.highByteFirst);
    out.Text("<stata_dta><header><release>" + std::to_string(rel) + "</release><byteorder>");
    out.Text(d.highByteFirst ? "MSF" : "LSF");
    out.Text("</byteorder><K>");
    out.Number(nvar, countWidth);
    out.Text("</K><N>");
    out.Number(d.rows.size(), wide ? 8 : 4);
    out.Text("</N><label>");
    // The length of "test data"; it must change with the text, as must the 17 before the
    // timestamp.
    out.Number(9, wide ? 2 : 1);
    out.Text("test data</label><timestamp>");
    out.Number(17, 1);
    out.Text("01 Jan 2000 12:00</timestamp></header>");

    // Slot 0 is the start of the file, 1 the map itself, 2 to 11 the sections in file order, 12
    // the closing tag and 13 the end of the file.
    std::uint64_t offsets[14] = {};
    offsets[1] = out.Size();
    out.Text("<map>");
    // Holds the place of the 14 offsets, most of which are not known yet.
    out.Zeros(14 * 8);
    out.Text("</map>");
    auto section = [&](int slot, const std::string& tag) {
        offsets[slot] = out.Size();
        out.Text("<" + tag + ">");
    };
    section(2, "variable_types");
    for (const StataVariable& v : d.variables) {
        // Indexed by StataKind, from Byte to Double. The Str and StrL cases below are chosen
        // first, so their larger k never reaches the table.
        const int codes[] = {65530, 65529, 65528, 65527, 65526};
        const int k = static_cast<int>(v.kind);
        out.Number(v.kind == StataKind::Str    ? static_cast<std::uint64_t>(v.width)
                   : v.kind == StataKind::StrL ? 32768u
                                               : static_cast<std::uint64_t>(codes[k]),
                   2);
    }
    out.Text("</variable_types>");
    section(3, "varnames");
    for (const StataVariable& v : d.variables) out.Field(v.name, nameWidth);
    out.Text("</varnames>");
    section(4, "sortlist");
    out.Zeros((nvar + 1) * static_cast<std::size_t>(countWidth));
    out.Text("</sortlist>");
    section(5, "formats");
    for (const StataVariable& v : d.variables) out.Field(v.format, wide ? 57 : 49);
    out.Text("</formats>");
    section(6, "value_label_names");
    for (const StataVariable& v : d.variables) out.Field(v.labelName, nameWidth);
    out.Text("</value_label_names>");
    section(7, "variable_labels");
    out.Zeros(nvar * static_cast<std::size_t>(wide ? 321 : 81));
    out.Text("</variable_labels>");
    section(8, "characteristics");
    out.Text("<ch>");
    out.Number(5, 4);
    out.Text("notes</ch></characteristics>");
    section(9, "data");
    // Filled while the rows are written, so <data> has to come before <strls>.
    std::vector<LongString> strls;
    for (std::size_t r = 0; r < d.rows.size(); ++r) WriteRow(out, d, r, strls);
    out.Text("</data>");
    section(10, "strls");
    for (const LongString& s : strls) {
        out.Text("GSO");
        out.Number(s.v, 4);
        out.Number(s.o, wide ? 8 : 4);
        out.Number(130, 1);
        // The length includes the byte 0 after the text: "AB" is stated as 3.
        out.Number(s.text.size() + 1, 4);
        out.Text(s.text);
        out.Zeros(1);
    }
    out.Text("</strls>");
    section(11, "value_labels");
    WriteValueLabels(out, d, nameWidth, true);
    out.Text("</value_labels>");
    offsets[12] = out.Size();
    out.Text("</stata_dta>");
    offsets[13] = out.Size();
    // The 5 skips the "<map>" tag. Slot 9, the data, thus lies 77 bytes after the start of the
    // map.
    for (int i = 0; i < 14; ++i) out.PatchNumber(offsets[1] + 5 + 8 * static_cast<std::size_t>(i), offsets[i], 8);
    return out.Bytes();
}

}  // namespace

std::string StataBytes(const StataData& data) {
    // Called for its exception alone: a StrL before release 117 is refused before anything is laid
    // out.
    for (const StataVariable& v : data.variables) ValueWidth(v, data.release);
    return data.release >= 117 ? TaggedRelease(data) : OldRelease(data);
}

std::string WriteStata(const TempDir& dir, const std::string& name, const StataData& data) {
    return dir.Write(name, StataBytes(data));
}

}  // namespace serix::testing
