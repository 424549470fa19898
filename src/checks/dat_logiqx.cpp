// Logiqx XML DATs. A small XML reader, enough for these files: declaration,
// DOCTYPE, comments, CDATA, elements with quoted attributes, the five named
// entities and numeric character references. Tags must nest properly.
#include "checks/dat_text.h"

#include <cctype>
#include <map>
#include <vector>

namespace checks {

namespace {

using Attributes = std::map<std::string, std::string>;

// Reads the XML in one pass, without building a tree. run() picks a method by the characters at
// pos_, and the tag methods call element_start and element_end, where the DAT's meaning lies.
// line_ is one more than the newlines before pos_: pos_ may be moved directly only over characters
// known not to be newlines, otherwise through advance().
class Reader {
  public:
    Reader(std::string_view text, Dat &dat, DatError &error) : text_(text), dat_(dat), error_(error)
    {
    }

    bool run()
    {
        while (pos_ < text_.size()) {
            if (text_[pos_] != '<') {
                if (!text(text_.find('<', pos_)))
                    return false;
                continue;
            }
            bool ok = true;
            // The longer prefixes must be tested first: "<!--" and "<![CDATA[" also begin with
            // "<!", and start_tag is what remains when nothing else fits.
            if (starts("<!--"))
                ok = skip_past("-->", "unclosed comment");
            else if (starts("<![CDATA["))
                ok = cdata();
            else if (starts("<?"))
                ok = skip_past("?>", "unclosed declaration");
            else if (starts("<!"))
                ok = skip_past(">", "unclosed DOCTYPE");
            else if (starts("</"))
                ok = end_tag();
            else
                ok = start_tag();
            if (!ok)
                return false;
        }
        // The innermost open element is reported, with the line of its start tag.
        if (!open_.empty())
            return fail(open_.back().line,
                        "element <" + excerpt(open_.back().name) + "> not closed");
        // Reached without a root when the text holds nothing but comments, declarations and white
        // space.
        if (!seen_root_)
            return fail(1, "no <datafile> element");
        return true;
    }

  private:
    struct Open {
        std::string name;
        int line;
    };

    bool fail(int line, const std::string &message)
    {
        error_ = {line, message};
        return false;
    }

    bool starts(std::string_view prefix) const
    {
        return text_.substr(pos_, prefix.size()) == prefix;
    }

    // Moves to `to`, counting lines.
    void advance(size_t to)
    {
        for (; pos_ < to && pos_ < text_.size(); ++pos_)
            if (text_[pos_] == '\n')
                ++line_;
    }

    bool skip_past(std::string_view end, const char *unclosed)
    {
        // On failure line_ has not moved yet, so the error names the line where the construct
        // opens.
        const size_t at = text_.find(end, pos_);
        if (at == std::string_view::npos)
            return fail(line_, unclosed);
        advance(at + end.size());
        return true;
    }

    bool cdata()
    {
        const int line = line_;
        // 9 is the length of "<![CDATA[". The content is taken as it stands, without decoding, and
        // appended to the text around it: A<![CDATA[&]]>B gives "A&B".
        const size_t begin = pos_ + 9;
        const size_t at = text_.find("]]>", begin);
        if (at == std::string_view::npos)
            return fail(line, "unclosed CDATA");
        text_content_ += text_.substr(begin, at - begin);
        advance(at + 3);
        return true;
    }

    // `end` is the position of the next "<", or npos when the text runs to the end of the file.
    // Decoding comes before advance(), so line_ is still the line where the text begins, and
    // decode counts on from there in its own copy.
    bool text(size_t end)
    {
        if (end == std::string_view::npos)
            end = text_.size();
        const int line = line_;
        std::string decoded;
        if (!decode(text_.substr(pos_, end - pos_), line, decoded))
            return false;
        // Outside the root only white space may stand, such as the line breaks after the
        // declaration.
        if (open_.empty() && decoded.find_first_not_of(" \t\r\n") != std::string::npos)
            return fail(line, "text outside the root element");
        text_content_ += decoded;
        advance(end);
        return true;
    }

    // Replaces entities and character references.
    bool decode(std::string_view raw, int line, std::string &out)
    {
        static const std::map<std::string_view, char> kNamed = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\n')
                ++line;
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const size_t semi = raw.find(';', i);
            // The longest reference accepted, "&#x10FFFF;", has its semicolon 9 places after the
            // "&". The limit also refuses a bare "&" whose next semicolon is far off in the text.
            if (semi == std::string_view::npos || semi - i > 10)
                return fail(line, "bad entity");
            const std::string_view name = raw.substr(i + 1, semi - i - 1);
            if (!name.empty() && name[0] == '#') {
                if (!char_ref(name.substr(1), out))
                    return fail(line, "bad character reference");
            } else {
                const auto found = kNamed.find(name);
                if (found == kNamed.end())
                    return fail(line, "unknown entity &" + excerpt(name) + ";");
                out += found->second;
            }
            // Goes on after the semicolon, so decoded output is not decoded again: "&amp;lt;"
            // becomes "&lt;", not "<".
            i = semi;
        }
        return true;
    }

    static bool char_ref(std::string_view digits, std::string &out)
    {
        const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
        if (hex)
            digits.remove_prefix(1);
        // Six digits at most keep `code` within FFFFFF, so the sum below cannot overflow.
        if (digits.empty() || digits.size() > 6)
            return false;
        uint32_t code = 0;
        for (char c : digits) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (hex ? !std::isxdigit(u) : !std::isdigit(u))
                return false;
            code = code * (hex ? 16 : 10) +
                   uint32_t(std::isdigit(u) ? u - '0' : std::tolower(u) - 'a' + 10);
        }
        // Zero, surrogates (D800 to DFFF) and values past 10FFFF are no characters that XML text
        // may hold.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        // UTF-8
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            // The lead byte carries the high bits and each further byte six more. &#xE9; gives
            // 0xC0 | 3 and 0x80 | 0x29, that is C3 A9; &#x2026; takes the three-byte branch and
            // gives E2 80 A6.
            out += char(0xC0 | code >> 6);
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | code >> 12);
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | code >> 18);
            out += char(0x80 | (code >> 12 & 0x3F));
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
        return true;
    }

    static bool name_char(char c)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are accepted, so UTF-8 letters in a name stay whole without being
        // decoded.
        return std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':' || u >= 0x80;
    }

    std::string read_name()
    {
        std::string name;
        // A newline is no name character, so pos_ can move here without advance().
        while (pos_ < text_.size() && name_char(text_[pos_]))
            name += text_[pos_++];
        return name;
    }

    void skip_space()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            advance(pos_ + 1);
    }

    // Handles both <x> and <x/>. Attributes are read first, then element_start sees the element
    // while open_ still holds only its ancestors. A normal element is then pushed; an empty one
    // goes straight to element_end, which so finds the parent at the back of open_, just as after
    // a closing tag.
    bool start_tag()
    {
        const int line = line_;
        ++pos_;
        const std::string name = read_name();
        if (name.empty())
            return fail(line, "bad tag");
        Attributes attributes;
        for (;;) {
            skip_space();
            if (pos_ >= text_.size())
                return fail(line, "unclosed tag <" + excerpt(name) + ">");
            // The loop leaves only here without an error, so afterwards text_[pos_] is ">" or the
            // "/" of "/>".
            if (text_[pos_] == '>' || starts("/>"))
                break;
            const int attribute_line = line_;
            const std::string key = read_name();
            skip_space();
            if (key.empty() || pos_ >= text_.size() || text_[pos_] != '=')
                return fail(attribute_line, "bad attribute in <" + excerpt(name) + ">");
            ++pos_;
            skip_space();
            if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\''))
                return fail(attribute_line, "attribute " + excerpt(key) + " without quotes");
            const char quote = text_[pos_];
            // The value ends at the same kind of quote that opened it, so the other kind may stand
            // inside: name='a "b"'.
            const size_t end = text_.find(quote, pos_ + 1);
            if (end == std::string_view::npos)
                return fail(attribute_line, "unclosed attribute " + excerpt(key));
            std::string value;
            if (!decode(text_.substr(pos_ + 1, end - pos_ - 1), attribute_line, value))
                return false;
            // emplace keeps the first value and reports a repeated key, which is refused rather
            // than silently dropped.
            if (!attributes.emplace(key, value).second)
                return fail(attribute_line, "attribute " + excerpt(key) + " given twice");
            // The value may span lines, so the step past its closing quote has to count them.
            advance(end + 1);
        }
        const bool empty = text_[pos_] == '/';
        advance(pos_ + (empty ? 2 : 1));
        if (!element_start(name, attributes, line))
            return false;
        if (empty)
            return element_end(name, line);
        open_.push_back({name, line});
        // Drops the parent's text before this tag, so that the element collects only its own.
        text_content_.clear();
        return true;
    }

    bool end_tag()
    {
        const int line = line_;
        pos_ += 2;
        const std::string name = read_name();
        skip_space();
        if (pos_ >= text_.size() || text_[pos_] != '>')
            return fail(line, "bad closing tag");
        ++pos_;
        // Tags must close in reverse order of opening. For <game><rom></game> the message names
        // </game>, <rom> and the line of <rom>.
        if (open_.empty() || open_.back().name != name)
            return fail(line, open_.empty() ? "unexpected </" + excerpt(name) + ">"
                                            : "</" + excerpt(name) + "> closes <" +
                                                  excerpt(open_.back().name) + "> of line " +
                                                  std::to_string(open_.back().line));
        // Popped before element_end, which expects the parent at the back.
        open_.pop_back();
        return element_end(name, line);
    }

    // ---- What the DAT's elements mean ----

    bool element_start(const std::string &name, const Attributes &a, int line)
    {
        // With no ancestors this element is the root, so another kind of XML file is refused at
        // its first tag.
        if (open_.empty()) {
            if (name != "datafile")
                return fail(line, "root element is <" + excerpt(name) + ">, not <datafile>");
            seen_root_ = true;
        }
        // open_ holds the ancestors only: an element with 16 of them is still taken, one with 17
        // is refused.
        if (open_.size() > 16)
            return fail(line, "elements nested too deeply");
        if (name == "game" || name == "machine") {
            // A game without a name attribute is not refused; its entries get an empty game name.
            game_ = value(a, "name");
            in_game_ = true;
        } else if (name == "rom" && in_game_) {
            RomFields f;
            f.name = value(a, "name");
            // Presence is recorded apart from the value, because value() gives an empty string for
            // both a missing and an empty attribute, and add_rom reports the two differently.
            f.has_size = a.count("size") != 0;
            f.size = value(a, "size");
            f.has_crc = a.count("crc") != 0;
            f.crc = value(a, "crc");
            f.md5 = value(a, "md5");
            f.sha1 = value(a, "sha1");
            f.sha256 = value(a, "sha256");
            return add_rom(game_, f, line, dat_, error_);
        }
        return true;
    }

    bool element_end(const std::string &name, int)
    {
        // The parent is checked because other elements may have children of the same names: a
        // <description> inside a <game> must not replace the DAT's own.
        const bool in_header = !open_.empty() && open_.back().name == "header";
        if (in_header && name == "name")
            dat_.name = text_content_;
        else if (in_header && name == "description")
            dat_.description = text_content_;
        else if (in_header && name == "version")
            dat_.version = text_content_;
        else if (name == "game" || name == "machine")
            in_game_ = false;
        // Cleared for every element, so neither a child's text nor the white space between
        // elements leaks into the next value.
        text_content_.clear();
        return true;
    }

    static std::string value(const Attributes &a, const std::string &key)
    {
        const auto found = a.find(key);
        return found == a.end() ? std::string() : found->second;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    Dat &dat_;
    DatError &error_;
    // The elements now open, outermost first, each with the line of its start tag for error
    // messages.
    std::vector<Open> open_;
    // Text gathered since the last start or end tag; comments in between do not interrupt it.
    std::string text_content_;
    std::string game_;
    bool in_game_ = false;
    bool seen_root_ = false;
};

} // namespace

bool parse_logiqx(std::string_view text, Dat &dat, DatError &error)
{
    return Reader(text, dat, error).run();
}

} // namespace checks
