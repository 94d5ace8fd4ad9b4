#include "quality/QualityChecks.h"

#include <algorithm>
#include <map>

#include "device/TextPool.h"
#include "font/StringChecks.h"
#include "io/Translation.h"
#include "model/TextCodec.h"
#include "model/Trim.h"

namespace quorvel {

namespace {

constexpr std::array<QualityCheckInfo, kQualityCheckCount> kChecks{{
    {QualityCheck::Placeholders, "placeholders",
     // xgettext:no-c-format
     N_("the translation keeps the default text's placeholders (%d, %s, %1, {0})")},
    {QualityCheck::Symbols, "symbols",
     N_("the device symbols and control characters appear as often as in the default text")},
    {QualityCheck::Lines, "lines", N_("the translation has as many line breaks as the default text")},
    {QualityCheck::Punctuation, "punctuation", N_("the same ending (: ... ? ! ., and their full-width forms)")},
    {QualityCheck::Spaces, "spaces", N_("no doubled spaces the default text does not have")},
    {QualityCheck::Same, "same", N_("a translation identical to a default text of several words is often forgotten")},
    {QualityCheck::Consistency, "consistency",
     N_("the same default text is translated the same way throughout the file")},
    {QualityCheck::Spelling, "spelling", N_("every word is known to the dictionary of the translation's language")},
    {QualityCheck::Terms, "terms",
     N_("the glossary's terms get their translations, forbidden ones are avoided, names kept")},
}};

// In quotes, with control characters written as escapes: a finding stays on one line.
std::string quoted(std::u16string_view text) {
    std::string out = "\"";
    size_t plain = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] >= 0x20) continue;
        out += toUtf8(text.substr(plain, i - plain));
        plain = i + 1;
        if (i == text.size()) break;
        const char16_t c = text[i];
        static const char kHex[] = "0123456789ABCDEF";
        out += c == u'\r' ? "\\r" : c == u'\n' ? "\\n" : c == u'\t' ? "\\t" : std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
    return out + "\"";
}

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isIdentifierStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }

// The length of a printf conversion at text[0] == '%', 0 when it is none ("100%", "% of").
// The space flag is left out on purpose: "100% sure" would read as "% s".
size_t printfLength(std::u16string_view text, bool& positional) {
    size_t i = 1;
    positional = false;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && isAsciiDigit(text[i])) ++i;
        return i > start;
    };
    if (i < text.size() && text[i] == u'%') {
        positional = true;  // "%%" takes no argument: where it stands does not matter
        return 2;
    }
    const size_t afterPercent = i;
    if (digits() && i < text.size() && text[i] == u'$') {
        positional = true;
        ++i;
    } else {
        i = afterPercent;
    }
    while (i < text.size() && std::u16string_view(u"-+#0").find(text[i]) != std::u16string_view::npos) ++i;
    if (i < text.size() && text[i] == u'*') ++i;
    else digits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (i < text.size() && text[i] == u'*') ++i;
        else digits();
    }
    for (std::u16string_view length : {u"hh", u"ll", u"I64", u"I32", u"h", u"l", u"L", u"q", u"j", u"z", u"t"}) {
        if (text.substr(i, length.size()) == length) {
            i += length.size();
            break;
        }
    }
    if (i < text.size() && std::u16string_view(u"diouxXeEfFgGaAcCsSpn").find(text[i]) != std::u16string_view::npos)
        return i + 1;
    // "%1" to "%99" without a conversion: numbered placeholders, as other toolkits' catalogues
    // write them, which may move within the text.
    i = 1;
    if (i < text.size() && text[i] >= u'1' && text[i] <= u'9') {
        ++i;
        if (i < text.size() && isAsciiDigit(text[i])) ++i;
        if (i == text.size() || !isAsciiDigit(text[i])) {
            positional = true;
            return i;
        }
    }
    return 0;
}

// The length of a brace placeholder at text[0] == '{': "{0}", "{name}", "{0:N2}"; 0 for a brace
// alone, "{{" or anything with spaces in it.
size_t braceLength(std::u16string_view text) {
    constexpr size_t kLongest = 64;
    size_t i = 1;
    if (i < text.size() && isAsciiDigit(text[i])) {
        while (i < text.size() && isAsciiDigit(text[i])) ++i;
    } else if (i < text.size() && isIdentifierStart(text[i])) {
        while (i < text.size() && (isIdentifierStart(text[i]) || isAsciiDigit(text[i]))) ++i;
    } else {
        return 0;
    }
    if (i < text.size() && text[i] == u':') {
        while (i < text.size() && i < kLongest && text[i] != u'}' && text[i] != u'{' && text[i] > u' ') ++i;
    }
    return i < text.size() && text[i] == u'}' ? i + 1 : 0;
}

std::string placeholderList(const std::vector<std::u16string>& texts) {
    std::string list;
    for (const std::u16string& t : texts) list += (list.empty() ? "" : ", ") + toUtf8(t);
    return list;
}

// The number N of a printf placeholder "%N$...", 0 for any other.
size_t argumentNumber(const Placeholder& p) {
    size_t n = 0, i = 1;
    while (i < p.text.size() && isAsciiDigit(p.text[i])) n = n * 10 + (p.text[i++] - u'0');
    return i > 1 && i < p.text.size() && p.text[i] == u'$' ? n : 0;
}

// "%2$d" in a translation stands for the second argument: where the default text takes its
// arguments in order and its second one is "%d", the translation's is that same placeholder,
// moved (as the order warning advises). True when the translation numbers any that way: then
// it chooses their order itself.
bool numberedAsInOrder(const std::vector<Placeholder>& inSource, std::vector<Placeholder>& inTarget) {
    std::vector<std::u16string> arguments;  // the default text's placeholders that take one, in order
    for (const Placeholder& p : inSource) {
        if (argumentNumber(p) != 0) return false;  // the default text numbers them itself
        if (p.text[0] == u'%' && !p.positional) arguments.push_back(p.text);
    }
    bool numbered = false;
    for (Placeholder& p : inTarget) {
        const size_t n = argumentNumber(p);
        if (n == 0 || n > arguments.size()) continue;
        const size_t dollar = p.text.find(u'$');
        if (u"%" + p.text.substr(dollar + 1) != arguments[n - 1]) continue;
        p.text = arguments[n - 1];
        numbered = true;
    }
    return numbered;
}

std::optional<QualityFinding> checkPlaceholders(std::u16string_view source, std::u16string_view target) {
    const std::vector<Placeholder> inSource = findPlaceholders(source);
    std::vector<Placeholder> inTarget = findPlaceholders(target);
    const bool numbered = numberedAsInOrder(inSource, inTarget);
    std::map<std::u16string, int> balance;  // > 0: missing in the translation, < 0: extra there
    for (const Placeholder& p : inSource) ++balance[p.text];
    for (const Placeholder& p : inTarget) --balance[p.text];
    std::vector<std::u16string> missing, extra;
    for (const auto& [text, n] : balance) {
        for (int k = 0; k < n; ++k) missing.push_back(text);
        for (int k = 0; k < -n; ++k) extra.push_back(text);
    }
    std::string message;
    if (!missing.empty()) message = fillIn(translated("lacks %s"), {placeholderList(missing)});
    if (!extra.empty()) {
        const std::string has = fillIn(translated("has %s the default text does not"), {placeholderList(extra)});
        message += message.empty() ? has : "; " + has;
    }
    if (message.empty() && !numbered) {
        // The same placeholders: those that take their argument by order must keep it.
        auto ordered = [](const std::vector<Placeholder>& all) {
            std::vector<std::u16string> texts;
            for (const Placeholder& p : all)
                if (!p.positional) texts.push_back(p.text);
            return texts;
        };
        const std::vector<std::u16string> sourceOrder = ordered(inSource), targetOrder = ordered(inTarget);
        if (sourceOrder == targetOrder) return std::nullopt;
        message = fillIn(translated("%s in another order than %s (use %%1$s to reorder)"),
                         {placeholderList(targetOrder), placeholderList(sourceOrder)});
    }
    if (message.empty()) return std::nullopt;
    return QualityFinding{QualityCheck::Placeholders, message, {}, {}};
}

// The characters whose count must survive translation: the device's own symbols beyond ASCII,
// the object replacement character of the special-character list, and control characters other
// than the line breaks (the lines check counts those).
bool isMeaningfulSymbol(char16_t c) {
    if (c == u'\r' || c == u'\n') return false;
    if (c < 0x20 || c == 0x7F || c == 0xFFFC) return true;
    return c >= 0x80 && inDeviceCharset(c);
}

// Guillemets are ordinary quotation marks in French and German: a translation may add them.
bool mayBeAdded(char16_t c) { return c == 0x00AB || c == 0x00BB; }

std::optional<QualityFinding> checkSymbols(std::u16string_view source, std::u16string_view target) {
    std::map<char16_t, std::pair<int, int>> counts;  // symbol -> (default text, translation)
    for (char16_t c : source)
        if (isMeaningfulSymbol(c)) ++counts[c].first;
    for (char16_t c : target)
        if (isMeaningfulSymbol(c)) ++counts[c].second;
    std::vector<std::string> parts;
    for (const auto& [c, n] : counts) {
        const auto [inSource, inTarget] = n;
        if (inSource == inTarget || (inTarget > inSource && mayBeAdded(c))) continue;
        const std::string symbol = describeCodeUnits(std::span<const char16_t>(&c, 1));
        if (inTarget == 0) {
            parts.push_back(fillIn(translated("lacks %s"), {symbol}));
        } else if (inSource == 0) {
            parts.push_back(fillIn(translated("has %s, the default text does not"), {symbol}));
        } else {
            parts.push_back(fillIn(translated("%s %s times, the default text %s"),
                                   {symbol, std::to_string(inTarget), std::to_string(inSource)}));
        }
    }
    if (parts.empty()) return std::nullopt;
    std::string message;
    for (const std::string& p : parts) message += (message.empty() ? "" : "; ") + p;
    return QualityFinding{QualityCheck::Symbols, message, {}, {}};
}

// CR LF is one break; a CR or an LF alone is one too.
size_t lineBreaks(std::u16string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            ++n;
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (text[i] == u'\n') {
            ++n;
        }
    }
    return n;
}

std::optional<QualityFinding> checkLines(std::u16string_view source, std::u16string_view target) {
    // Breaks at the ends of a translation never reach the device (its text is trimmed), so only
    // the breaks inside the texts are compared.
    const size_t inSource = lineBreaks(trimmedView(source)), inTarget = lineBreaks(trimmedView(target));
    if (inSource == inTarget) return std::nullopt;
    auto breaks = [](size_t n) {
        return fillIn(translatedPlural("%s line break", "%s line breaks", n), {std::to_string(n)});
    };
    return QualityFinding{QualityCheck::Lines,
                          fillIn(translated("%s, the default text %s"), {breaks(inTarget), breaks(inSource)}),
                          {},
                          {}};
}

enum class Ending { None, Colon, Ellipsis, Question, Exclamation, Period, Abbreviation };

bool isWordLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000); }

// A period that closes an abbreviation ("Std.", "max.", "r.F.") ends no sentence: the last word
// before it has at most three letters, not all capitals ("OK.", "USB." end sentences), or holds
// a period of its own. Longer words ("wait.", "Done.") end sentences far more often in device texts.
bool endsWithAbbreviation(std::u16string_view text) {
    size_t start = text.size() - 1;  // the final period
    while (start > 0 && isWordLetter(text[start - 1])) --start;
    const size_t letters = text.size() - 1 - start;
    if (letters == 0) return false;
    if (start > 0 && text[start - 1] == u'.') return true;
    const std::u16string_view word = text.substr(start, letters);
    const bool capitals = letters > 1 && std::all_of(word.begin(), word.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
    return letters <= 3 && !capitals;
}

Ending endingOf(std::u16string_view text) {
    text = trimmedView(text);
    if (text.empty()) return Ending::None;
    if (text.back() == u'\u2026' || (text.size() >= 3 && text.substr(text.size() - 3) == u"...")) return Ending::Ellipsis;
    if (text.back() == u'.' && endsWithAbbreviation(text)) return Ending::Abbreviation;
    switch (text.back()) {  // the full-width forms of Chinese and Japanese end alike
    case u':': case u'\uFF1A': return Ending::Colon;
    case u'?': case u'\uFF1F': return Ending::Question;
    case u'!': case u'\uFF01': return Ending::Exclamation;
    case u'.': case u'\u3002': case u'\uFF0E': return Ending::Period;
    default: return Ending::None;
    }
}

const char* endingText(Ending e) {
    switch (e) {
    case Ending::Colon: return "\":\"";
    case Ending::Ellipsis: return "\"...\"";
    case Ending::Question: return "\"?\"";
    case Ending::Exclamation: return "\"!\"";
    case Ending::Period: return "\".\"";
    case Ending::Abbreviation: return "\".\"";
    case Ending::None: break;
    }
    return "";
}

std::optional<QualityFinding> checkPunctuation(std::u16string_view source, std::u16string_view target) {
    std::vector<std::string> parts;
    const Ending inSource = endingOf(source), inTarget = endingOf(target);
    // An abbreviation's period may come and go: "h" -> "Std.", "Serial no." -> "Seriennr.".
    auto looseEnd = [](Ending e) { return e == Ending::None || e == Ending::Period || e == Ending::Abbreviation; };
    const bool abbreviated = inSource == Ending::Abbreviation || inTarget == Ending::Abbreviation;
    if (inSource != inTarget && !(abbreviated && looseEnd(inSource) && looseEnd(inTarget))) {
        if (inTarget == Ending::None) {
            parts.push_back(fillIn(translated("does not end with %s"), {endingText(inSource)}));
        } else if (inSource == Ending::None) {
            parts.push_back(fillIn(translated("ends with %s, the default text does not"), {endingText(inTarget)}));
        } else {
            parts.push_back(fillIn(translated("ends with %s, the default text with %s"),
                                   {endingText(inTarget), endingText(inSource)}));
        }
    }
    // Spaces at the ends are not compared: the device trims a translation, so none it has would
    // show, and a finding about them could never be mended.
    if (parts.empty()) return std::nullopt;
    std::string message;
    for (const std::string& p : parts) message += (message.empty() ? "" : "; ") + p;
    return QualityFinding{QualityCheck::Punctuation, message, {}, {}};
}

std::optional<QualityFinding> checkSpaces(std::u16string_view source, std::u16string_view target) {
    const std::u16string_view inner = trimmedView(target);
    const size_t at = inner.find(u"  ");
    if (at == std::u16string_view::npos || trimmedView(source).find(u"  ") != std::u16string_view::npos)
        return std::nullopt;
    const size_t from = at > 12 ? at - 12 : 0;
    return QualityFinding{QualityCheck::Spaces,
                          fillIn(translated("doubled space after %s"), {quoted(inner.substr(from, at - from))}),
                          {},
                          {}};
}

// Words with a letter in them: "Service \u25BA" is one word, an arrow beside it; placeholders
// are no words ("%d mV" is one word).
size_t wordCount(std::u16string_view original) {
    std::u16string text(original);
    for (const Placeholder& p : findPlaceholders(original)) std::fill_n(text.begin() + p.offset, p.text.size(), u' ');
    size_t words = 0;
    bool counted = false;  // the current word has been counted
    for (char16_t c : text) {
        if (isTrimChar(c)) {
            counted = false;
            continue;
        }
        if (!counted && isWordLetter(c)) {
            ++words;
            counted = true;
        }
    }
    return words;
}

std::optional<QualityFinding> checkSame(std::u16string_view source, std::u16string_view target) {
    const std::u16string_view s = trimmedView(source);
    if (s != trimmedView(target) || wordCount(s) < 2) return std::nullopt;
    return QualityFinding{QualityCheck::Same, translated("the same as the default text: not translated?"), {}, {}};
}

}  // namespace

const std::array<QualityCheckInfo, kQualityCheckCount>& qualityChecks() { return kChecks; }

std::string_view qualityCheckId(QualityCheck check) { return kChecks[static_cast<size_t>(check)].id; }

std::string_view qualityCheckExplanation(QualityCheck check) { return kChecks[static_cast<size_t>(check)].explanation; }

std::optional<QualityCheck> qualityCheckById(std::string_view id) {
    for (const QualityCheckInfo& info : kChecks)
        if (info.id == id) return info.check;
    return std::nullopt;
}

std::optional<QualityCheckSet> parseQualityCheckList(std::string_view list, std::string& unknown) {
    QualityCheckSet set = QualityCheckSet::none();
    bool any = false;
    while (true) {
        const size_t comma = list.find(',');
        std::string_view id = list.substr(0, comma);
        while (!id.empty() && id.front() == ' ') id.remove_prefix(1);
        while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
        const std::optional<QualityCheck> check = qualityCheckById(id);
        if (!check) {
            unknown = std::string(id);
            return std::nullopt;
        }
        set.add(*check);
        any = true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    if (!any) return std::nullopt;
    return set;
}

bool isQualityChecked(const StringDef& def) { return def.translated != 0 && !isBlank(def.translation); }

std::vector<Placeholder> findPlaceholders(std::u16string_view text) {
    std::vector<Placeholder> found;
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        bool positional = true;
        if (text[i] == u'%') {
            length = printfLength(text.substr(i), positional);
        } else if (text[i] == u'{') {
            if (i + 1 < text.size() && text[i + 1] == u'{') {  // an escaped brace
                i += 2;
                continue;
            }
            length = braceLength(text.substr(i));
        }
        if (length == 0) {
            ++i;
            continue;
        }
        found.push_back(Placeholder{std::u16string(text.substr(i, length)), positional, i});
        i += length;
    }
    return found;
}

std::vector<QualityFinding> compareWithDefault(std::u16string_view defaultText, std::u16string_view translation,
                                               QualityCheckSet checks) {
    using Check = std::optional<QualityFinding> (*)(std::u16string_view, std::u16string_view);
    const std::pair<QualityCheck, Check> pairwise[] = {
        {QualityCheck::Placeholders, checkPlaceholders}, {QualityCheck::Symbols, checkSymbols},
        {QualityCheck::Lines, checkLines},               {QualityCheck::Punctuation, checkPunctuation},
        {QualityCheck::Spaces, checkSpaces},             {QualityCheck::Same, checkSame},
    };
    std::vector<QualityFinding> findings;
    for (const auto& [check, run] : pairwise) {
        if (!checks.has(check)) continue;
        if (std::optional<QualityFinding> f = run(defaultText, translation)) findings.push_back(std::move(*f));
    }
    return findings;
}

}  // namespace quorvel
