// translation_test.cpp: the compiled catalogues' reader, the plural rules it evaluates, the
// languages the system asks for, and the lookup in the chosen language.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/catalogue.hpp"
#include "engine/compiled_catalogues.hpp"
#include "engine/translation.hpp"

namespace {

// Arabic's rule, as its catalogue writes it: six forms.
constexpr const char* kArabicRule =
    "(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5)";

struct RuleCase {
    const char* expression;
    unsigned long n;
    unsigned long form;
};

TEST(PluralRule, EvaluatesTheRulesOfTheCatalogues) {
    const RuleCase cases[] = {
        {"(n != 1)", 0, 1},
        {"(n != 1)", 1, 0},
        {"(n != 1)", 2, 1},
        {"(n > 1)", 0, 0},
        {"(n > 1)", 1, 0},
        {"(n > 1)", 2, 1},
        {kArabicRule, 0, 0},
        {kArabicRule, 1, 1},
        {kArabicRule, 2, 2},
        {kArabicRule, 3, 3},
        {kArabicRule, 10, 3},
        {kArabicRule, 11, 4},
        {kArabicRule, 99, 4},
        {kArabicRule, 100, 5},
        {kArabicRule, 102, 5},
        {kArabicRule, 103, 3},
        {kArabicRule, 111, 4},
        // C's precedence: * before +, && before ||, == before &&, and ! binds tightest.
        {"1 + 2 * 3", 0, 7},
        {"n || 0 && 0", 1, 1},
        {"!n == 0", 5, 1},
        {"(1 + 2) * 3", 0, 9},
        {"n % 10 == 1 && n % 100 != 11 ? 0 : n != 0 ? 1 : 2", 21, 0},
        {"n % 10 == 1 && n % 100 != 11 ? 0 : n != 0 ? 1 : 2", 11, 1},
        {"n % 10 == 1 && n % 100 != 11 ? 0 : n != 0 ? 1 : 2", 0, 2},
        // A division by zero counts as 0 rather than stopping the game.
        {"n / 0", 4, 0},
        {"n % 0", 4, 0},
        {"10 - n", 3, 7},
        {"n <= 2", 2, 1},
        {"n >= 3", 2, 0},
    };
    for (const RuleCase& c : cases) {
        const std::optional<engine::PluralRule> rule = engine::PluralRule::parse(c.expression);
        ASSERT_TRUE(rule) << c.expression;
        EXPECT_EQ(rule->evaluate(c.n), c.form) << c.expression << " for n = " << c.n;
    }
}

TEST(PluralRule, RefusesWhatIsNoExpression) {
    const std::string deep = std::string(200, '(') + "n" + std::string(200, ')');
    const std::string deep_not = std::string(5000, '!') + "n";
    std::string deep_choice;
    for (int k = 0; k < 500; ++k) {
        deep_choice += "n ? 1 : ";
    }
    deep_choice += "0";
    for (const std::string& text :
         {std::string(""), std::string("n =="), std::string("(n"), std::string("n ? 1"),
          std::string("x"), std::string("n %"), std::string("1 2"), std::string("n != 1)"),
          std::string("99999999999999999999"), deep, deep_not, deep_choice}) {
        EXPECT_FALSE(engine::PluralRule::parse(text)) << text.substr(0, 40);
    }
}

// A .mo file of `entries` (msgid, msgstr; NUL inside either for plurals) in either byte order,
// its header first as msgfmt writes it.
std::vector<std::uint8_t> mo_file(const std::vector<std::pair<std::string, std::string>>& entries,
                                  bool big_endian) {
    std::vector<std::uint8_t> bytes;
    const auto put = [&](std::uint32_t value) {
        for (int k = 0; k < 4; ++k) {
            const int shift = big_endian ? 24 - 8 * k : 8 * k;
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    const auto count = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t text_at = translations + 8 * count;
    put(0x950412de);
    put(0);
    put(count);
    put(originals);
    put(translations);
    put(0);
    put(0);
    std::string texts;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places[2];
    for (int side = 0; side < 2; ++side) {
        for (const auto& entry : entries) {
            const std::string& text = side == 0 ? entry.first : entry.second;
            places[side].emplace_back(static_cast<std::uint32_t>(text.size()), text_at);
            texts += text;
            texts += '\0';
            text_at += static_cast<std::uint32_t>(text.size()) + 1;
        }
    }
    for (const auto& side : places) {
        for (const auto& [length, offset] : side) {
            put(length);
            put(offset);
        }
    }
    bytes.insert(bytes.end(), texts.begin(), texts.end());
    return bytes;
}

const std::vector<std::pair<std::string, std::string>> kSmallCatalogue{
    {"",
     "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=3; plural=(n==1 ? 0 : "
     "n==2 ? 1 : 2);\n"},
    {"Play", "Jugar"},
    {std::string("{} move\0{} moves", 16), std::string("one\0two\0many", 12)},
    {"Untranslated", ""},
};

TEST(Catalogue, ReadsEitherByteOrder) {
    for (const bool big_endian : {false, true}) {
        const std::vector<std::uint8_t> bytes = mo_file(kSmallCatalogue, big_endian);
        const std::optional<engine::Catalogue> catalogue = engine::Catalogue::read(bytes);
        ASSERT_TRUE(catalogue) << "big endian " << big_endian;
        EXPECT_EQ(catalogue->plural_count(), 3u);
        EXPECT_EQ(catalogue->find("Play"), "Jugar");
        EXPECT_EQ(catalogue->find("Quit"), std::nullopt);
        EXPECT_EQ(catalogue->find("Untranslated"), std::nullopt);
        EXPECT_EQ(catalogue->find_plural("{} move", 1), "one");
        EXPECT_EQ(catalogue->find_plural("{} move", 2), "two");
        EXPECT_EQ(catalogue->find_plural("{} move", 7), "many");
        EXPECT_EQ(catalogue->find_plural("{} move", -2), "two");
    }
}

// Every cut of a real file, and a string table that points past the end, reads as no catalogue
// or as one: never a read outside the bytes (the sanitizer build watches).
TEST(Catalogue, RefusesDamagedFiles) {
    const std::vector<std::uint8_t> whole = mo_file(kSmallCatalogue, false);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_FALSE(engine::Catalogue::read(cut)) << "cut at " << size;
    }
    std::vector<std::uint8_t> far = whole;
    far[28 + 8 + 4] = 0xff;  // the second msgid's offset
    far[28 + 8 + 7] = 0x7f;
    EXPECT_FALSE(engine::Catalogue::read(far));
    std::vector<std::uint8_t> many = whole;
    many[8] = 0xff;  // more entries than the file holds
    many[11] = 0xff;
    EXPECT_FALSE(engine::Catalogue::read(many));
    std::vector<std::uint8_t> not_mo = whole;
    not_mo[0] = 0;
    EXPECT_FALSE(engine::Catalogue::read(not_mo));
    const std::vector<std::pair<std::string, std::string>> bad_rule{
        {"", "Plural-Forms: nplurals=2; plural=n >;\n"}};
    EXPECT_FALSE(engine::Catalogue::read(mo_file(bad_rule, false)));
}

// Every language but English has a compiled catalogue that reads, with its plural forms.
TEST(Catalogue, TheBuildsCataloguesRead) {
    const std::pair<const char*, unsigned long> plural_counts[] = {
        {"es", 2}, {"pt", 2}, {"fr", 2}, {"de", 2}, {"it", 2}, {"ca", 2}, {"ar", 6}};
    for (const auto& [code, plurals] : plural_counts) {
        const std::optional<engine::Catalogue> catalogue =
            engine::Catalogue::read(engine::compiled_catalogue(code));
        ASSERT_TRUE(catalogue) << code;
        EXPECT_EQ(catalogue->plural_count(), plurals) << code;
        EXPECT_TRUE(catalogue->find("Play")) << code;
    }
    EXPECT_TRUE(engine::compiled_catalogue("en").empty());
}

// The language is the run's: every test below leaves English chosen.
class Lookup : public ::testing::Test {
protected:
    void TearDown() override { engine::set_language("en"); }
};

TEST_F(Lookup, FindsTheChosenLanguagesText) {
    ASSERT_TRUE(engine::set_language("fr"));
    EXPECT_EQ(engine::current_language(), "fr");
    EXPECT_EQ(engine::tr("Play"), "Jouer");
    EXPECT_EQ(engine::tr("no such text"), "no such text");
    // French takes the singular for 0 as well.
    EXPECT_EQ(engine::tr_n("{} move", "{} moves", 0), "{} coup");
    EXPECT_EQ(engine::tr_n("{} move", "{} moves", 2), "{} coups");
    EXPECT_FALSE(engine::right_to_left());
    ASSERT_TRUE(engine::set_language("ar"));
    EXPECT_TRUE(engine::right_to_left());
    EXPECT_EQ(engine::tr_n("{} move", "{} moves", 2), "نقلتان");
    EXPECT_EQ(engine::tr_n("{} move", "{} moves", 11), "{} نقلة");
    ASSERT_TRUE(engine::set_language("en"));
    EXPECT_EQ(engine::tr("Play"), "Play");
    EXPECT_EQ(engine::tr_n("{} move", "{} moves", 1), "{} move");
    EXPECT_EQ(engine::tr_n("{} move", "{} moves", 0), "{} moves");
}

TEST_F(Lookup, AnUnknownLanguageChangesNothing) {
    ASSERT_TRUE(engine::set_language("de"));
    for (const char* code : {"xx", "", "EN", "de_DE", "english"}) {
        EXPECT_FALSE(engine::set_language(code)) << code;
        EXPECT_EQ(engine::current_language(), "de");
        EXPECT_EQ(engine::tr("Play"), "Spielen");
    }
}

TEST_F(Lookup, PagesAreLookedUpParagraphByParagraph) {
    ASSERT_TRUE(engine::set_language("es"));
    EXPECT_EQ(engine::translate_shown("Play\n\nQuit\n\nno such text"),
              "Jugar\n\nSalir\n\nno such text");
    EXPECT_EQ(engine::translate_shown(""), "");
    EXPECT_EQ(engine::with_value(engine::tr("White took {}"), "3"), "Blancas capturaron 3");
}

// Each word gets 40 % more letters (at least one), every letter an accent where it has one, and
// the placeholders stay.
TEST_F(Lookup, ThePseudoLanguageIsLongerAndAccented) {
    ASSERT_TRUE(engine::set_language(engine::kPseudoLanguage));
    EXPECT_EQ(engine::tr("Play"), "Pláýpl");
    EXPECT_EQ(engine::tr("{} move"), "{} mövémö");
    EXPECT_EQ(engine::pseudo_text("A 1-x"), "Áá 1-xx");
}

struct LocaleCase {
    const char* locale;
    std::optional<std::string_view> language;
};

TEST(Locale, NamesTheGamesLanguage) {
    const LocaleCase cases[] = {
        {"pt_BR.UTF-8", "pt"},  {"ca_ES@valencia", "ca"}, {"de", "de"},
        {"en_US", "en"},        {"ES_es", "es"},          {"ar-EG", "ar"},
        {"fr.UTF-8", "fr"},     {"C", std::nullopt},      {"POSIX", std::nullopt},
        {"", std::nullopt},     {"zh_CN", std::nullopt},  {"C.UTF-8", std::nullopt},
        {"iten", std::nullopt},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(engine::language_for_locale(c.locale), c.language) << c.locale;
    }
}

struct EnvironmentCase {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    std::string_view language;
};

// As the C library reads them: LC_ALL over LC_MESSAGES over LANG, an empty one skipped; the
// deciding one alone counts, even when the game does not speak it.
TEST(Locale, FollowsTheEnvironment) {
    const EnvironmentCase cases[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "it_IT.UTF-8", "it"},
        {nullptr, "fr_FR", "de_DE", "fr"},
        {"es_ES", "fr_FR", "de_DE", "es"},
        {"", "", "ca_ES", "ca"},
        {"C", nullptr, "es_ES", "en"},
        {nullptr, "zh-CN:pt-BR:en", nullptr, "pt"},
        {nullptr, "zh-CN:ja", "de", "en"},
    };
    const auto set = [](const char* name, const char* value) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    };
    for (const EnvironmentCase& c : cases) {
        set("LC_ALL", c.lc_all);
        set("LC_MESSAGES", c.lc_messages);
        set("LANG", c.lang);
        EXPECT_EQ(engine::language_from_environment(), c.language)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

// Each language names itself in its own words, English first.
TEST(Languages, NameThemselves) {
    std::string names;
    for (const engine::Language& language : engine::languages()) {
        names += std::string(language.code) + "=" + std::string(language.own_name) + " ";
    }
    EXPECT_EQ(names,
              "en=English es=Español pt=Português fr=Français de=Deutsch it=Italiano ca=Català "
              "ar=العربية ");
    EXPECT_EQ(engine::language_codes(), "en, es, pt, fr, de, it, ca, ar");
}

}  // namespace
