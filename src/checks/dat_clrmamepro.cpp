// clrmamepro text DATs: words, "quoted strings" and parenthesised blocks.
#include "checks/dat_text.h"

#include <cctype>

namespace checks {

namespace {

// A quoted string is also a Word, so a "(" inside quotes never opens a block, and "" is a Word
// with empty text rather than a missing value.
struct Token {
    enum Kind { Open, Close, Word, End } kind = End;
    std::string text;
    int line = 1;
};

// Cuts the text into tokens on demand, one for each call of next(). line_ is one more than the
// newlines before pos_, so whatever steps over a newline must count it; only skip_space does, as
// words and strings stop before one.
class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // False on an unterminated string (error filled).
    bool next(Token &t, DatError &error)
    {
        skip_space();
        // Taken after the white space is skipped, so it is the line where the token itself starts.
        t.line = line_;
        t.text.clear();
        if (pos_ >= text_.size()) {
            t.kind = Token::End;
            return true;
        }
        const char c = text_[pos_];
        if (c == '(' || c == ')') {
            t.kind = c == '(' ? Token::Open : Token::Close;
            ++pos_;
            return true;
        }
        t.kind = Token::Word;
        if (c == '"')
            return quoted(t, error);
        // The first character is neither space nor parenthesis here, so at least one is consumed
        // and the lexer always moves on. A parenthesis ends a word without a space: `rom(` gives a
        // Word and an Open.
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
               text_[pos_] != '(' && text_[pos_] != ')')
            t.text += text_[pos_++];
        return true;
    }

  private:
    void skip_space()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            if (text_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
    }

    bool quoted(Token &t, DatError &error)
    {
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            // Leaving the loop on the newline makes the test below report the string as
            // unterminated, at the line where it began, instead of swallowing the lines that
            // follow.
            if (text_[pos_] == '\n') // names never span lines
                break;
            // Only \" is an escape: "a\"b" gives a"b, while a backslash before another character
            // is kept.
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '"')
                ++pos_;
            t.text += text_[pos_++];
        }
        if (pos_ >= text_.size() || text_[pos_] != '"') {
            error = {t.line, "unterminated string"};
            return false;
        }
        ++pos_;
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Recursive descent over the tokens. run() reads the top-level blocks, pairs() walks the inside of
// one block, and the lambdas given to it decide what a field or a nested block means. Each method
// returns false once error_ is filled, and the callers pass that up at once.
class Parser {
  public:
    Parser(std::string_view text, Dat &dat, DatError &error)
        : lexer_(text), dat_(dat), error_(error)
    {
    }

    // The end of the text is accepted only where a block name could stand; inside a block it is an
    // error.
    bool run()
    {
        for (;;) {
            Token word;
            if (!next(word))
                return false;
            if (word.kind == Token::End)
                return true;
            if (word.kind != Token::Word)
                return fail(word.line, "expected a block name");
            Token open;
            if (!next(open))
                return false;
            if (open.kind != Token::Open)
                return fail(open.line, "expected \"(\" after " + excerpt(word.text));
            bool ok = false;
            if (word.text == "clrmamepro")
                ok = header(open.line);
            else if (word.text == "game" || word.text == "machine" || word.text == "resource")
                ok = game(open.line);
            else
                ok = skip_block(open.line);
            if (!ok)
                return false;
        }
    }

  private:
    bool next(Token &t) { return lexer_.next(t, error_); }

    bool fail(int line, const std::string &message)
    {
        error_ = {line, message};
        return false;
    }

    // Reads `key value` pairs up to the block's ")"; nested blocks go to
    // `block(name, open_line)`.
    template <typename Pair, typename Block> bool pairs(int open_line, Pair pair, Block block)
    {
        // Each nested block costs several stack frames, so the depth is bounded. A top-level block
        // is depth 1: 32 levels are read, and the 33rd is refused at its opening parenthesis.
        if (depth_ == kMaxDepth)
            return fail(open_line, "blocks nested too deeply");
        ++depth_;
        const bool ok = pairs_inside(open_line, pair, block);
        --depth_;
        return ok;
    }

    template <typename Pair, typename Block>
    bool pairs_inside(int open_line, Pair &pair, Block &block)
    {
        for (;;) {
            Token key;
            if (!next(key))
                return false;
            // The line of the opening parenthesis is reported, since the end of the file would say
            // nothing about which block was left open.
            if (key.kind == Token::End)
                return fail(open_line, "unclosed parenthesis");
            if (key.kind == Token::Close)
                return true;
            if (key.kind != Token::Word)
                return fail(key.line, "expected a field name");
            Token value;
            if (!next(value))
                return false;
            // The value decides the kind of field: `size 512` goes to `pair`, `rom (` to `block`,
            // which must consume everything up to the matching ")" before the loop goes on.
            if (value.kind == Token::Open) {
                if (!block(key.text, value.line))
                    return false;
            } else if (value.kind == Token::Word) {
                pair(key.text, value.text);
            } else if (value.kind == Token::End) {
                return fail(open_line, "unclosed parenthesis");
            } else {
                return fail(value.line, "field " + excerpt(key.text) + " without a value");
            }
        }
    }

    // Drops the fields and calls itself for nested blocks, so a damaged block is refused even when
    // its content is of no interest.
    bool skip_block(int open_line)
    {
        return pairs(
            open_line, [](const std::string &, const std::string &) {},
            [this](const std::string &, int line) { return skip_block(line); });
    }

    bool header(int open_line)
    {
        return pairs(
            open_line,
            [this](const std::string &key, const std::string &value) {
                if (key == "name")
                    dat_.name = value;
                else if (key == "description")
                    dat_.description = value;
                else if (key == "version")
                    dat_.version = value;
            },
            [this](const std::string &, int line) { return skip_block(line); });
    }

    // Roms are collected first and added after the block has closed, because the game's `name` may
    // come after its `rom` blocks and each entry needs it.
    bool game(int open_line)
    {
        std::string name;
        std::vector<std::pair<RomFields, int>> roms;
        const bool ok = pairs(
            open_line,
            [&name](const std::string &key, const std::string &value) {
                if (key == "name")
                    name = value;
            },
            [this, &roms](const std::string &key, int line) {
                if (key != "rom")
                    return skip_block(line);
                // The line kept is that of the rom's opening parenthesis, and add_rom's errors
                // point there. The reference to the new element stays valid during rom(), which
                // skips nested blocks and so never grows `roms`.
                roms.emplace_back(RomFields{}, line);
                return rom(line, roms.back().first);
            });
        if (!ok)
            return false;
        for (const auto &[fields, line] : roms)
            if (!add_rom(name, fields, line, dat_, error_))
                return false;
        return true;
    }

    // Only stores the raw text; add_rom judges it later. The two flags tell a missing field from
    // an empty one: without `size` the error is "rom without size", with `size ""` it is "bad
    // size". A repeated field overwrites the earlier value.
    bool rom(int open_line, RomFields &f)
    {
        return pairs(
            open_line,
            [&f](const std::string &key, const std::string &value) {
                if (key == "name") {
                    f.name = value;
                } else if (key == "size") {
                    f.size = value;
                    f.has_size = true;
                } else if (key == "crc") {
                    f.crc = value;
                    f.has_crc = true;
                } else if (key == "md5") {
                    f.md5 = value;
                } else if (key == "sha1") {
                    f.sha1 = value;
                } else if (key == "sha256") {
                    f.sha256 = value;
                }
            },
            [this](const std::string &, int line) { return skip_block(line); });
    }

    static constexpr int kMaxDepth = 32;
    int depth_ = 0;
    Lexer lexer_;
    Dat &dat_;
    DatError &error_;
};

} // namespace

bool parse_clrmamepro(std::string_view text, Dat &dat, DatError &error)
{
    return Parser(text, dat, error).run();
}

} // namespace checks
