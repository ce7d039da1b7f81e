// catalogue.hpp: compiled gettext catalogues (.mo files) read without libintl, their plural
// rules, and the languages the game speaks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A catalogue's `plural=` expression: the C subset that gettext allows (n, whole numbers,
// ! * / % + - < <= > >= == != && || ?: and parentheses), parsed once and evaluated per count.
class PluralRule {
public:
    // The rule of `expression`, or nothing when it does not parse.
    static std::optional<PluralRule> parse(std::string_view expression);
    // The English rule: the singular for 1, the plural otherwise.
    static PluralRule english();

    // The form's index for `n`; a division by zero counts as 0.
    unsigned long evaluate(unsigned long n) const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

// One compiled catalogue: its translations and its plural rule.
class Catalogue {
public:
    // The catalogue in `bytes` (either byte order), or nothing when they are not a well-formed
    // .mo file, or its header's Plural-Forms does not parse.
    static std::optional<Catalogue> read(std::span<const std::uint8_t> bytes);

    // The translation of `msgid`; nothing when there is none or it is empty.
    std::optional<std::string_view> find(std::string_view msgid) const;
    // The form for `n` of the entry `singular`; nothing when the catalogue lacks it.
    std::optional<std::string_view> find_plural(std::string_view singular, long n) const;

    unsigned long plural_count() const { return plural_count_; }
    // Every translation and plural form, in no particular order.
    std::vector<std::string> texts() const;
    std::size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, std::vector<std::string>> entries_;
    PluralRule rule_ = PluralRule::english();
    unsigned long plural_count_ = 2;
};

// A language of the game: its code, its name in its own words, and whether it reads from the
// right.
struct Language {
    std::string_view code;
    std::string_view own_name;
    bool right_to_left = false;
};

// The languages a player can choose, English first.
std::span<const Language> languages();

// The code of the pseudo-language that tests use: English made 40 % longer, with accents.
inline constexpr std::string_view kPseudoLanguage = "qps";

// The game's language for a locale name such as "pt_BR.UTF-8", "ca_ES@valencia" or "de"; nothing
// when the game does not speak it ("C" and "POSIX" included).
std::optional<std::string_view> language_for_locale(std::string_view locale);

// The language that the system asks for: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty decides, as the C library does; English when the game does not speak it. The
// deciding value may be a list of locales separated by ':', the first the game speaks winning.
std::string_view language_from_environment();

// The codes of languages(), as a message lists them: "en, es, pt, fr, de, it, ca, ar".
std::string language_codes();

// True for the code of a language the game speaks and for the pseudo-language's.
bool is_language_code(std::string_view code);

// Chooses the language by code (one of languages(), or the pseudo-language); false and no change
// for another code.
bool set_language(std::string_view code);
// The chosen language's code.
std::string_view current_language();
// True when the chosen language reads from the right.
bool right_to_left();
// Every text of the chosen language's catalogue (none for English): what the fonts must draw.
std::vector<std::string> chosen_catalogue_texts();

// The pseudo-language's form of `text`: every letter accented, every word 40 % longer, the `{}`
// placeholders kept.
std::string pseudo_text(std::string_view text);

}  // namespace engine
