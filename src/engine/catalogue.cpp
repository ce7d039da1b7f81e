// catalogue.cpp: the .mo reader, the languages, the chosen language and the lookup.
#include "engine/catalogue.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "engine/compiled_catalogues.hpp"
#include "engine/translation.hpp"

namespace engine {

namespace {

// Read low byte first, a little-endian file gives this value; a big-endian one gives it only when
// read high byte first, which is how read() tells the two apart.
constexpr std::uint32_t kMoMagic = 0x950412de;
// Seven 32-bit words, of which read() uses the first five. Checking this size once lets it call
// word_at on the header without further bounds checks.
constexpr std::size_t kMoHeaderSize = 28;

// The codes must stay in lower case, since language_for_locale lowers the locale's letters before
// it compares. A new entry other than "en" also needs a compiled catalogue that reads, or
// set_language refuses it.
constexpr std::array<Language, 8> kLanguages{{
    {"en", "English"},
    {"es", "Español"},
    {"pt", "Português"},
    {"fr", "Français"},
    {"de", "Deutsch"},
    {"it", "Italiano"},
    {"ca", "Català"},
    {"ar", "العربية", true},
}};

// Reads the 32-bit word at `at` of `bytes`, in the file's byte order.
std::uint32_t word_at(std::span<const std::uint8_t> bytes, std::size_t at, bool big_endian) {
    // Nothing is checked here: the caller must know that at + 3 lies inside the bytes. The most
    // significant byte is taken first, so the little-endian bytes de 12 04 95 are visited from the
    // last to the first and give 0x950412de.
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t index = big_endian ? at + k : at + 3 - k;
        value = (value << 8) | bytes[index];
    }
    return value;
}

// The `count` strings of the table at `table`, or nothing when one lies outside `bytes` or
// lacks its closing NUL.
std::optional<std::vector<std::string_view>> read_table(std::span<const std::uint8_t> bytes,
                                                        std::uint32_t table, std::uint32_t count,
                                                        bool big_endian) {
    // Each table entry takes 8 bytes. Dividing the space left, instead of multiplying count,
    // cannot overflow, and it bounds count before the reserve below. With 100 bytes and a table at
    // 28, 72 / 8 allows at most 9 strings.
    if (table > bytes.size() || (bytes.size() - table) / 8 < count) {
        return std::nullopt;
    }
    std::vector<std::string_view> strings;
    strings.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        // An entry is the string's length, then its offset from the start of the file. The index
        // is widened first so that 8 * k cannot wrap at 32 bits.
        const std::uint32_t length = word_at(bytes, table + 8 * std::size_t{k}, big_endian);
        const std::uint32_t offset = word_at(bytes, table + 8 * std::size_t{k} + 4, big_endian);
        // Each string ends in a NUL, inside the file.
        if (offset >= bytes.size() || bytes.size() - offset <= length ||
            bytes[offset + length] != 0) {
            return std::nullopt;
        }
        // The views point into bytes and stay valid only as long as it does; read() copies what it
        // keeps.
        strings.emplace_back(reinterpret_cast<const char*>(bytes.data()) + offset, length);
    }
    return strings;
}

// The parts of `text` between NUL characters.
std::vector<std::string> split_at_nul(std::string_view text) {
    // The result has at least one part, because text without a NUL, even empty text, is one part
    // itself. Catalogue::find relies on this when it takes front(). The text "a", NUL, "b" gives
    // "a" and "b".
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t nul = text.find('\0', start);
        parts.emplace_back(text.substr(start, nul == std::string_view::npos ? nul : nul - start));
        if (nul == std::string_view::npos) {
            return parts;
        }
        start = nul + 1;
    }
}

// The value of `key` (e.g. "nplurals=") in a Plural-Forms line, up to its ';'.
std::optional<std::string_view> plural_field(std::string_view line, std::string_view key) {
    // Searching for "plural=" does not stop at "nplurals=", where an s stands before the equals
    // sign. From "nplurals=2; plural=(n != 1);" the two keys give "2" and "(n != 1)". Without a
    // ';' the value runs to the end of the line.
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view value = line.substr(at + key.size());
    return value.substr(0, value.find(';'));
}

// The language state that the lookups share. The catalogue is empty for English and the
// pseudo-language, whose texts come from the msgids themselves.
struct Chosen {
    std::string code = "en";
    std::optional<Catalogue> catalogue;
    bool right_to_left = false;
};

// Built on first use, so a lookup made while other globals are still being initialised finds
// English ready.
Chosen& chosen() {
    static Chosen state;
    return state;
}

}  // namespace

// Step 1. The header: the magic number decides the byte order; revisions 0 and 1 read alike.
// Step 2. Both string tables, every string inside the file.
// Step 3. The header entry's Plural-Forms, when it has one.
// Step 4. The entries, keyed by their msgid (a plural's by its singular).
std::optional<Catalogue> Catalogue::read(std::span<const std::uint8_t> bytes) {
    // Step 1.
    if (bytes.size() < kMoHeaderSize) {
        return std::nullopt;
    }
    bool big_endian = false;
    // Little-endian is tried first, and bytes that match in neither order are refused.
    if (word_at(bytes, 0, false) != kMoMagic) {
        if (word_at(bytes, 0, true) != kMoMagic) {
            return std::nullopt;
        }
        big_endian = true;
    }
    // Only the upper 16 bits, the major revision, decide; any minor revision passes. 0x00010001 is
    // accepted and 0x00020000 is refused.
    if ((word_at(bytes, 4, big_endian) >> 16) > 1) {
        return std::nullopt;
    }
    // Both tables share this one count, so the entries at index k of the two belong together.
    const std::uint32_t count = word_at(bytes, 8, big_endian);
    // Step 2.
    const auto originals = read_table(bytes, word_at(bytes, 12, big_endian), count, big_endian);
    const auto translations = read_table(bytes, word_at(bytes, 16, big_endian), count, big_endian);
    if (!originals || !translations) {
        return std::nullopt;
    }
    Catalogue catalogue;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::string_view original = (*originals)[k];
        const std::string_view translation = (*translations)[k];
        // Step 3.
        if (original.empty()) {
            // The entry with the empty msgid is the file's header. It is not stored, so tr("")
            // gives an empty string and not the header text. Without a Plural-Forms line the
            // English rule and the count of 2 stay.
            const std::size_t at = translation.find("Plural-Forms:");
            if (at == std::string_view::npos) {
                continue;
            }
            std::string_view line = translation.substr(at);
            // The header holds one field per line; cutting at the line's end keeps the keys below
            // from matching in a later field.
            line = line.substr(0, line.find('\n'));
            const auto plurals = plural_field(line, "nplurals=");
            const auto expression = plural_field(line, "plural=");
            // The copy gives strtol the closing NUL that a view lacks. A missing or non-numeric
            // count becomes 0, which the range check below refuses.
            const long plural_count =
                plurals ? std::strtol(std::string(*plurals).c_str(), nullptr, 10) : 0;
            std::optional<PluralRule> rule;
            if (expression) {
                rule = PluralRule::parse(*expression);
            }
            // One bad part of the plural rule refuses the whole catalogue, so no entry is ever
            // looked up with a rule that does not belong to it.
            if (plural_count < 1 || plural_count > 6 || !rule) {
                return std::nullopt;
            }
            catalogue.plural_count_ = static_cast<unsigned long>(plural_count);
            catalogue.rule_ = *rule;
            continue;
        }
        // Step 4.
        const std::string_view singular = original.substr(0, original.find('\0'));
        // A plural's original holds singular, NUL, plural; only the singular is the key, while all
        // translated forms are kept in order. A repeated key replaces the earlier entry.
        catalogue.entries_[std::string(singular)] = split_at_nul(translation);
    }
    return catalogue;
}

// An empty first form counts as untranslated, so tr falls back to the English text instead of
// showing nothing. The view points into this catalogue and must not outlive it.
std::optional<std::string_view> Catalogue::find(std::string_view msgid) const {
    const auto entry = entries_.find(std::string(msgid));
    if (entry == entries_.end() || entry->second.front().empty()) {
        return std::nullopt;
    }
    return std::string_view(entry->second.front());
}

std::optional<std::string_view> Catalogue::find_plural(std::string_view singular, long n) const {
    const auto entry = entries_.find(std::string(singular));
    if (entry == entries_.end()) {
        return std::nullopt;
    }
    // The rule takes the count's magnitude, so -1 selects the same form as 1. Negating in unsigned
    // arithmetic also works for the smallest long, whose positive value does not fit in a long.
    const unsigned long count =
        n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    const unsigned long form = rule_.evaluate(count);
    // The rule may give an index that this entry has no form for, for instance 2 where only two
    // forms are stored. That counts as missing, and tr_n falls back to English.
    if (form >= entry->second.size() || entry->second[form].empty()) {
        return std::nullopt;
    }
    return std::string_view(entry->second[form]);
}

std::vector<std::string> Catalogue::texts() const {
    std::vector<std::string> all;
    for (const auto& [msgid, forms] : entries_) {
        all.insert(all.end(), forms.begin(), forms.end());
    }
    return all;
}

std::span<const Language> languages() {
    return kLanguages;
}

std::string language_codes() {
    std::string codes;
    for (const Language& language : kLanguages) {
        // The separator goes before each code but the first, while codes is still empty.
        codes += (codes.empty() ? "" : ", ") + std::string(language.code);
    }
    return codes;
}

// Only the part before the first separator counts, so "pt_BR.UTF-8" and "pt-PT" both give "pt"; a
// name without one is taken whole. Letters are lowered by hand, independent of the C locale. The
// code returned is the table's own, not a view of the local string.
std::optional<std::string_view> language_for_locale(std::string_view locale) {
    const std::size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    std::transform(code.begin(), code.end(), code.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    for (const Language& language : kLanguages) {
        if (language.code == code) {
            return language.code;
        }
    }
    return std::nullopt;
}

// The deciding variable may list several locales separated by ':' (as a browser's
// navigator.languages is handed over): the first that the game speaks wins.
std::string_view language_from_environment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string_view wanted(value);
        // "nl:fr_CA:de" tries "nl", which is not in the table, then returns "fr" without looking
        // at "de". An empty piece matches nothing and is skipped.
        while (!wanted.empty()) {
            const std::size_t colon = wanted.find(':');
            if (const auto code = language_for_locale(wanted.substr(0, colon))) {
                return *code;
            }
            wanted =
                colon == std::string_view::npos ? std::string_view{} : wanted.substr(colon + 1);
        }
        // A variable that is set but names no known language still ends the search: LC_ALL=C with
        // LANG=de gives English.
        return "en";
    }
    return "en";
}

bool is_language_code(std::string_view code) {
    return code == kPseudoLanguage ||
           std::any_of(kLanguages.begin(), kLanguages.end(),
                       [&](const Language& language) { return language.code == code; });
}

// English and the pseudo-language need no catalogue; every other language reads its compiled
// one, and one that does not read is refused.
bool set_language(std::string_view code) {
    Chosen& state = chosen();
    if (code == "en" || code == kPseudoLanguage) {
        // Replacing the whole state also drops the previous language's catalogue and reading
        // direction.
        state = Chosen{std::string(code), std::nullopt, false};
        return true;
    }
    const auto known = std::find_if(kLanguages.begin(), kLanguages.end(),
                                    [&](const Language& l) { return l.code == code; });
    if (known == kLanguages.end()) {
        return false;
    }
    // The catalogue is read into a local first, so a failure leaves the current language as it
    // was.
    std::optional<Catalogue> catalogue = Catalogue::read(compiled_catalogue(code));
    if (!catalogue) {
        return false;
    }
    state = Chosen{std::string(code), std::move(catalogue), known->right_to_left};
    return true;
}

// The view refers to the stored code; copy it if it must survive a later set_language.
std::string_view current_language() {
    return chosen().code;
}

bool right_to_left() {
    return chosen().right_to_left;
}

std::vector<std::string> chosen_catalogue_texts() {
    const Chosen& state = chosen();
    return state.catalogue ? state.catalogue->texts() : std::vector<std::string>{};
}

namespace {

// The accented form of an ASCII letter, in UTF-8; the letter itself when it has none here.
std::string_view accented(char letter) {
    // An empty result means that the letter has no accented form, and put() in pseudo_text then
    // writes the plain letter.
    switch (letter) {
        case 'a':
            return "á";
        case 'e':
            return "é";
        case 'i':
            return "í";
        case 'o':
            return "ö";
        case 'u':
            return "ü";
        case 'c':
            return "ç";
        case 'n':
            return "ñ";
        case 'y':
            return "ý";
        case 'A':
            return "Á";
        case 'E':
            return "É";
        case 'I':
            return "Í";
        case 'O':
            return "Ö";
        case 'U':
            return "Ü";
        case 'C':
            return "Ç";
        case 'N':
            return "Ñ";
        case 'Y':
            return "Ý";
        default:
            break;
    }
    return {};
}

// ASCII only, so the bytes of a multi-byte UTF-8 character are not letters and pass through
// pseudo_text unchanged.
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Each run of letters is written accented, then followed by 40 % more of its own letters (at
// least one), repeated from its start.
std::string pseudo_text(std::string_view text) {
    std::string out;
    std::size_t k = 0;
    const auto put = [&out](char c) {
        const std::string_view accent = accented(c);
        if (accent.empty()) {
            out += c;
        } else {
            out += accent;
        }
    };
    while (k < text.size()) {
        if (!is_letter(text[k])) {
            out += text[k++];
            continue;
        }
        // The run is remembered by its place in the input, because accented letters take more than
        // one byte in out.
        const std::size_t start = k;
        while (k < text.size() && is_letter(text[k])) {
            put(text[k++]);
        }
        const std::size_t length = k - start;
        // Rounds 40 % up: 1 letter adds 1, 4 add 2, 10 add 4. "Play" becomes "Pláý" and then gains
        // "pl", giving "Pláýpl"; the repeated letters are written in lower case.
        const std::size_t extra = (length * 4 + 9) / 10;
        for (std::size_t e = 0; e < extra; ++e) {
            const char c = text[start + e % length];
            put(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
    }
    return out;
}

// A msgid is the English text itself, so a missing translation shows English. The result is a copy
// and stays valid when the language changes.
std::string tr(std::string_view msgid) {
    const Chosen& state = chosen();
    if (state.code == kPseudoLanguage) {
        return pseudo_text(msgid);
    }
    if (state.catalogue) {
        if (const auto found = state.catalogue->find(msgid)) {
            return std::string(*found);
        }
    }
    return std::string(msgid);
}

// The catalogue is searched by the singular alone; the plural serves only the pseudo-language and
// the English fallback.
std::string tr_n(std::string_view singular, std::string_view plural, long n) {
    const Chosen& state = chosen();
    if (state.code == kPseudoLanguage) {
        return pseudo_text(n == 1 ? singular : plural);
    }
    if (state.catalogue) {
        if (const auto found = state.catalogue->find_plural(singular, n)) {
            return std::string(*found);
        }
    }
    return std::string(n == 1 ? singular : plural);
}

// Each paragraph is looked up as a msgid of its own, and the blank lines between them are put
// back. A text joined from several translated messages thus needs no entry as a whole.
std::string translate_shown(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t gap = text.find("\n\n", start);
        out += tr(text.substr(start, gap == std::string_view::npos ? gap : gap - start));
        if (gap == std::string_view::npos) {
            return out;
        }
        out += "\n\n";
        start = gap + 2;
    }
}

// Only the first {} is replaced, so a text with two values needs two calls, and a {} inside the
// first value would be filled by the second. Text without a placeholder comes back unchanged.
std::string with_value(std::string_view text, std::string_view value) {
    std::string out(text);
    const std::size_t at = out.find("{}");
    if (at != std::string::npos) {
        out.replace(at, 2, value);
    }
    return out;
}

}  // namespace engine
