/*
 * Turns a value into text under a pattern. Format picks the route by the value's type.
 * FormatNumber tries plain digit patterns, then named formats, then date placeholders, and last
 * the general digit patterns; FormatDate looks for date forms and hands the rest to FormatNumber.
 * A digit pattern is split into sections, cut into tokens and laid out by formatSection, while
 * formatDatePattern walks its pattern directly, one run of equal letters at a time.
 * RegionalSettings supplies separators, names and designators. Token texts and sections point into
 * the pattern, which must outlive them.
 */
#include "platform/automation/Format.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "platform/automation/FixedPointFormat.h"
#include "platform/automation/NumberText.h"
#include "platform/automation/Variant.h"
#include "platform/system/AsciiText.h"

namespace platform::automation {

using platform::system::equalsNoCase;
using platform::system::RegionalSettings;

namespace {

bool startsWithIgnoringCase(std::string_view s, size_t pos, std::string_view word) {
    // pos must not exceed s.size(), since the unsigned subtraction would wrap; the callers pass an
    // index inside the pattern.
    return s.size() - pos >= word.size() && equalsNoCase(s.substr(pos, word.size()), word);
}

// Splits a pattern at the ";" that are not quoted or escaped.
std::vector<std::string_view> splitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A backslash inside quotes is ordinary text, so only the next quote ends the quoted part.
        if (c == '"') quoted = !quoted;
        else if (c == '\\' && !quoted) ++i;
        else if (c == ';' && !quoted) {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    // Pushed even when empty, so there is at least one section and sections[0] is valid; "0;"
    // gives "0" and an empty second section.
    sections.push_back(pattern.substr(start));
    return sections;
}

// True when a pattern holds date or time placeholders (outside quotes and escapes).
bool isDatePattern(std::string_view pattern) {
    // One unquoted letter such as "d" or "h" decides for the whole pattern, so literal text in a
    // number pattern has to be quoted or escaped when it holds one.
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '\\') ++i;
        else if (std::string_view("dDmMyYhHnNsSwWqQ").find(c) != std::string_view::npos) return true;
        else if ((c == 'A' || c == 'a') &&
                 (startsWithIgnoringCase(pattern, i, "AM/PM") || startsWithIgnoringCase(pattern, i, "A/P")))
            return true;
    }
    return false;
}

// ---- number patterns -------------------------------------------------------------------------

struct Token {
    enum Kind { Zero, Hash, Point, Comma, Percent, Exponent, Literal } kind;
    std::string_view text;  // Literal text; for Exponent "E+", "E-", "e+" or "e-" (in the pattern)
};

std::vector<Token> tokenizeNumber(std::string_view s) {
    std::vector<Token> tokens;
    tokens.reserve(s.size());
    bool point = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '0') tokens.push_back({Token::Zero, {}});
        else if (c == '#') tokens.push_back({Token::Hash, {}});
        else if (c == '.' && !point) {
            tokens.push_back({Token::Point, {}});
            // Only the first "." is the decimal point; a later one reaches the last branch and
            // becomes a literal.
            point = true;
        } else if (c == ',') tokens.push_back({Token::Comma, {}});
        else if (c == '%') tokens.push_back({Token::Percent, {}});
        else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            // An "E" with no sign after it does not come here and is shown as text.
            tokens.push_back({Token::Exponent, s.substr(i, 2)});
            ++i;
        } else if (c == '"') {
            size_t end = s.find('"', i + 1);
            // An unclosed quote takes the rest of the section as its text.
            if (end == std::string_view::npos) end = s.size();
            tokens.push_back({Token::Literal, s.substr(i + 1, end - i - 1)});
            i = end;
        } else if (c == '\\') {
            // A backslash at the very end has nothing to escape and is dropped.
            if (i + 1 < s.size()) {
                ++i;
                tokens.push_back({Token::Literal, s.substr(i, 1)});
            }
        } else {
            tokens.push_back({Token::Literal, s.substr(i, 1)});
        }
    }
    return tokens;
}

bool isDigitToken(const Token& t) { return t.kind == Token::Zero || t.kind == Token::Hash; }

// Formats a non-negative number with one section of a digit pattern.
std::string formatSection(double value, const std::vector<Token>& tokens, int significant) {
    // Regions: integer placeholders before the point (or the exponent), fraction placeholders
    // after the point, exponent digits after the exponent.
    size_t pointAt = tokens.size(), expAt = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Point && pointAt == tokens.size()) pointAt = i;
        if (tokens[i].kind == Token::Exponent && expAt == tokens.size()) expAt = i;
    }
    // Without a point or an exponent both stay at tokens.size(), so every digit placeholder counts
    // as an integer one.
    size_t intEnd = std::min(pointAt, expAt);
    size_t firstDigit = tokens.size(), lastIntDigit = tokens.size();
    int intPlaceholders = 0, minIntDigits = 0, fracPlaceholders = 0, expMinDigits = 0;
    bool percent = false, grouping = false, seenZero = false;
    int scale = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Percent) percent = true;
        if (!isDigitToken(t)) continue;
        if (firstDigit == tokens.size()) firstDigit = i;
        if (i < intEnd) {
            ++intPlaceholders;
            lastIntDigit = i;
            if (t.kind == Token::Zero) seenZero = true;
            // From the first "0" on, a "#" counts as well: "#0#" shows at least two digits.
            if (seenZero) ++minIntDigits;
        } else if (i < expAt) {
            ++fracPlaceholders;
        } else if (t.kind == Token::Zero) {
            ++expMinDigits;
        }
    }
    // Commas between integer placeholders group digits; commas right after the last integer
    // placeholder scale the number down by a thousand each.
    for (size_t i = 0; i < intEnd; ++i) {
        if (tokens[i].kind != Token::Comma) continue;
        // In "#,##0," the first comma lies between placeholders and groups, while the last one
        // follows them and scales: 1234567 becomes 1234.567 and shows as "1,235" where the comma
        // is the group separator.
        if (lastIntDigit != tokens.size() && i > firstDigit && i < lastIntDigit) grouping = true;
        else if (lastIntDigit != tokens.size() && i > lastIntDigit) ++scale;
    }
    // Applied before the digits are taken, so that rounding sees the number as it will be shown.
    // Several "%" still multiply only once.
    if (percent) value *= 100;
    for (int k = 0; k < scale; ++k) value /= 1000;

    int exponent = 0;
    detail::DigitBuffer d;
    detail::roundedDigits(value, significant, d);
    // A zero has no leading digit to move to the front, so it keeps exponent 0.
    if (expAt != tokens.size() && d.count > 0) {
        // The whole part takes as many digits as there are integer placeholders, at least one.
        // 12340 is "1234" with exponent 5: "0.00E+00" gives lead 1 and exponent 4, shown as
        // "1.23E+04", and "##0.0E+0" gives lead 3 and exponent 2, shown as "123.4E+2".
        int lead = std::max(1, intPlaceholders);
        exponent = d.exponent - lead;
        d.exponent = lead;
        detail::roundToDecimals(d, fracPlaceholders);
        // 9.999 under "0.00E+00" rounds to 10.00, which moves d.exponent to 2; setting it back to
        // 1 and raising the power shows "1.00E+01".
        if (d.exponent > lead) {  // rounding carried into a new digit
            d.exponent = lead;
            ++exponent;
        }
    } else {
        detail::roundToDecimals(d, fracPlaceholders);
    }
    auto digitAt = [&](long pos) {  // decimal digit at position pos (0 = first after 0.)
        return pos >= 0 && pos < d.count ? d.digits[pos] : '0';
    };

    std::string intDigits;
    // Positions past the stored digits give "0", which restores the zeros of 1200, held as "12"
    // with exponent 4.
    for (long p = 0; p < d.exponent; ++p) intDigits += digitAt(p);
    if (static_cast<int>(intDigits.size()) < minIntDigits)
        intDigits.insert(0, static_cast<size_t>(minIntDigits) - intDigits.size(), '0');
    // Grouped after padding, so that the added zeros are grouped too: 5 under "0,000" becomes
    // "0005" and then "0,005" with a comma as separator.
    if (grouping) intDigits = RegionalSettings::groupDigits(intDigits);

    std::string fracDigits;
    std::vector<bool> fracOptional;
    for (size_t i = intEnd; i < expAt; ++i) {
        if (!isDigitToken(tokens[i])) continue;
        // For 0.05 the exponent is -1, so the first decimal asks for position -1 and gets "0", and
        // the second gets "5".
        fracDigits += digitAt(d.exponent + static_cast<long>(fracDigits.size()));
        fracOptional.push_back(tokens[i].kind == Token::Hash);
    }
    // Drops zeros only while the last placeholder left is a "#": 1.5 under "0.0##" yields "500"
    // and is cut to "5", but under "0.0#0" the final "0" keeps all three.
    while (!fracDigits.empty() && fracOptional[fracDigits.size() - 1] && fracDigits.back() == '0')
        fracDigits.pop_back();

    // Emit the tokens in order; the integer digits replace the integer placeholders (filled from
    // the right, extra digits at the leftmost placeholder), literals stay where they stand.
    std::vector<std::string> intSlots;  // per integer placeholder, its text
    if (intPlaceholders > 0) {
        intSlots.assign(static_cast<size_t>(intPlaceholders), std::string());
        if (grouping) {
            // With separators the text no longer matches the placeholders one to one, so all of it
            // goes to the first slot and the others stay empty.
            intSlots[0] = intDigits;
        } else {
            // 5551234 under "000-0000" fills the seven slots and gives "555-1234". 123 under "0-0"
            // has one digit too many, which goes in front of the first slot: "12-3".
            size_t k = intDigits.size();
            for (size_t slot = intSlots.size(); slot-- > 0 && k > 0;) intSlots[slot] = intDigits[--k];
            intSlots[0] = intDigits.substr(0, k) + intSlots[0];
        }
    }
    std::string out;
    size_t intSlot = 0, fracSlot = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case Token::Zero:
        case Token::Hash:
            if (i < intEnd) out += intSlots[intSlot++];
            else if (i < expAt) {
                if (fracSlot < fracDigits.size()) out += fracDigits[fracSlot];
                ++fracSlot;
            }
            break;
        case Token::Point:
            // Without a placeholder before the point the whole part still shows, right before
            // it (a zero whole part has no digits and is left out).
            if (i == pointAt && intPlaceholders == 0 && expAt == tokens.size()) out += intDigits;
            out += RegionalSettings::decimalSeparator();
            break;
        case Token::Comma:
            // A comma before intEnd shows nothing here, as grouping and scaling were settled
            // above; a later one is shown as the separator.
            if (i >= intEnd) out += RegionalSettings::groupSeparator();
            break;
        case Token::Percent: out += '%'; break;
        case Token::Literal: out += t.text; break;
        case Token::Exponent: {
            std::string e = std::to_string(std::abs(exponent));
            // Only "0" placeholders after the exponent set its minimum length: exponent 3 under
            // "E+00" shows "E+03".
            if (static_cast<int>(e.size()) < expMinDigits)
                e.insert(0, static_cast<size_t>(expMinDigits) - e.size(), '0');
            out += t.text[0];
            // A minus shows under both "E+" and "E-", a plus only under "E+".
            if (exponent < 0) out += '-';
            else if (t.text[1] == '+') out += '+';
            out += e;
            i = tokens.size();  // the exponent digits end the pattern
            break;
        }
        }
    }
    return out;
}

// True when the number rounds to zero under the section's placeholders.
bool roundsToZero(double value, const std::vector<Token>& tokens, int significant) {
    int frac = 0;
    bool afterPoint = false, percent = false;
    for (const Token& t : tokens) {
        if (t.kind == Token::Point) afterPoint = true;
        if (t.kind == Token::Exponent) break;
        if (t.kind == Token::Percent) percent = true;
        if (afterPoint && isDigitToken(t)) ++frac;
    }
    detail::DigitBuffer d;
    // The percent step counts for the sign: 0.006 under "0%" becomes 0.6 and rounds to 1, so the
    // minus must stay, although 0.006 itself would round to zero.
    detail::roundedDigits(percent ? value * 100 : value, significant, d);
    detail::roundToDecimals(d, frac);
    return d.count == 0;
}

}  // namespace

std::string detail::formatDigitPattern(double value, std::string_view pattern, int significant) {
    // Infinities and NaN have no digits: show their general form rather than a made-up number.
    if (!std::isfinite(value)) return detail::generalNumberText(value, significant);
    std::vector<std::string_view> sections = splitSections(pattern);
    std::string_view section = sections[0];
    bool negative = value < 0;
    bool useNegativeSection = false;
    // An empty second section falls back to the first, with the minus sign added below: -5 under
    // "0.0;" gives "-5.0".
    if (negative && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        // A negative section brings its own sign or brackets, so no minus is added: -5 under
        // "0;(0)" gives "(5)".
        useNegativeSection = true;
    } else if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
        section = sections[2];
    }
    std::vector<Token> tokens = tokenizeNumber(section);
    double magnitude = std::fabs(value);
    std::string body = formatSection(magnitude, tokens, significant);
    // A negative number that rounds to zero shows no sign.
    if (negative && !useNegativeSection && !roundsToZero(magnitude, tokens, significant)) return "-" + body;
    return body;
}

namespace {

// ---- date patterns ---------------------------------------------------------------------------

std::string twoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

std::string formatDatePattern(double date, std::string_view p) {
    CivilDateTime c = ToCivil(date);
    bool twelveHour = false;
    {
        // The marker is looked for ahead of the output, because one at the end of the pattern
        // changes the hours written before it.
        bool quoted = false;
        for (size_t i = 0; i < p.size(); ++i) {
            if (p[i] == '"') quoted = !quoted;
            else if (!quoted && (startsWithIgnoringCase(p, i, "AM/PM") || startsWithIgnoringCase(p, i, "A/P")))
                twelveHour = true;
        }
    }
    // On the twelve-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1.
    int hour = twelveHour ? (c.hour % 12 == 0 ? 12 : c.hour % 12) : c.hour;
    std::string out;
    bool afterHour = false;  // an "m" right after an hour means minutes
    for (size_t i = 0; i < p.size();) {
        char c0 = static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
        size_t run = 1;
        while (i + run < p.size() && std::tolower(static_cast<unsigned char>(p[i + run])) == c0) ++run;
        // Tested before the switch, which would copy the "A" as text and then read the "M" as a
        // month or minute.
        if (startsWithIgnoringCase(p, i, "AM/PM")) {
            bool upper = std::isupper(static_cast<unsigned char>(p[i]));
            std::string_view d = c.hour < 12 ? RegionalSettings::amDesignator() : RegionalSettings::pmDesignator();
            for (char ch : d) out += upper ? ch : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            i += 5;
            continue;
        }
        if (startsWithIgnoringCase(p, i, "A/P")) {
            // Takes the letter from the pattern itself, so its case is kept: "a/p" gives "a" or
            // "p".
            char ch = c.hour < 12 ? p[i] : p[i + 2];
            out += ch;
            i += 3;
            continue;
        }
        switch (c0) {
        case '"': {
            size_t end = p.find('"', i + 1);
            if (end == std::string_view::npos) end = p.size();
            out += p.substr(i + 1, end - i - 1);
            // Quoted and escaped text leaves afterHour alone, so an "m" that follows an hour and a
            // quoted word still means minutes.
            i = end + 1;
            continue;
        }
        case '\\':
            if (i + 1 < p.size()) out += p[i + 1];
            i += 2;
            continue;
        case 'd':
            if (run == 1) out += std::to_string(c.day);
            else if (run == 2) out += twoDigits(c.day);
            else if (run == 3) out += RegionalSettings::dayShortName(RegionalSettings::weekday(c));
            else if (run == 4) out += RegionalSettings::dayName(RegionalSettings::weekday(c));
            else if (run == 5) out += RegionalSettings::shortDate(c);
            else out += RegionalSettings::longDate(c);
            afterHour = false;
            break;
        case 'm':
            // Only "m" and "mm" can be minutes; "h:mmm" shows the month's short name. The flag is
            // cleared afterwards, so in "h:m m" the second "m" is the month.
            if (afterHour && run <= 2) out += run == 1 ? std::to_string(c.minute) : twoDigits(c.minute);
            else if (run == 1) out += std::to_string(c.month);
            else if (run == 2) out += twoDigits(c.month);
            else if (run == 3) out += RegionalSettings::monthShortName(c.month);
            else out += RegionalSettings::monthName(c.month);
            afterHour = false;
            break;
        case 'y':
            // A single "y" is the day of the year; "yy" and "yyy" give two digits, 2005 as "05".
            if (run == 1) out += std::to_string(DayOfYear(date));
            else if (run <= 3) out += twoDigits(c.year % 100);
            else out += std::to_string(c.year);
            afterHour = false;
            break;
        case 'h':
            out += run == 1 ? std::to_string(hour) : twoDigits(hour);
            afterHour = true;
            i += run;
            continue;
        case 'n':
            out += run == 1 ? std::to_string(c.minute) : twoDigits(c.minute);
            afterHour = false;
            break;
        case 's':
            out += run == 1 ? std::to_string(c.second) : twoDigits(c.second);
            afterHour = false;
            break;
        case 'w':
            if (run == 1) {
                out += std::to_string(RegionalSettings::weekday(c));
            } else {
                // Week 1 is the one that holds January 1, and a new week starts at weekday 1. If
                // January 1 has weekday 7, offset is 6: that day gives (0 + 6) / 7 + 1 = 1, and
                // January 2 gives (1 + 6) / 7 + 1 = 2.
                CivilDateTime jan1{c.year, 1, 1, 0, 0, 0};
                int offset = RegionalSettings::weekday(jan1) - 1;
                out += std::to_string((DayOfYear(date) - 1 + offset) / 7 + 1);
            }
            afterHour = false;
            break;
        case 'q':
            // Integer division: April gives 3 / 3 + 1 = 2, December 11 / 3 + 1 = 4.
            out += std::to_string((c.month - 1) / 3 + 1);
            afterHour = false;
            break;
        case 't':
            // Only a run of exactly five is a placeholder; other runs of "t" are copied as text.
            if (run == 5) {
                out += RegionalSettings::longTime(c);
                break;
            }
            out += p.substr(i, run);
            break;
        default:
            // Separators and other literals keep an hour's "m" as minutes (h:m).
            out += p.substr(i, run);
            // Only a colon or a space does so: in "h-m" the "m" is the month.
            if (c0 != ':' && c0 != ' ') afterHour = false;
            break;
        }
        i += run;
    }
    return out;
}

// ---- named formats ---------------------------------------------------------------------------

enum class Named {
    None,
    GeneralDate,
    LongDate,
    MediumDate,
    ShortDate,
    LongTime,
    MediumTime,
    ShortTime,
    GeneralNumber,
    Currency,
    Fixed,
    Standard,
    Percent,
    Scientific,
    YesNo,
    TrueFalse,
    OnOff
};

Named namedFormat(std::string_view pattern) {
    static const std::pair<std::string_view, Named> kNames[] = {
        {"General Date", Named::GeneralDate}, {"Long Date", Named::LongDate},
        {"Medium Date", Named::MediumDate},   {"Short Date", Named::ShortDate},
        {"Long Time", Named::LongTime},       {"Medium Time", Named::MediumTime},
        {"Short Time", Named::ShortTime},     {"General Number", Named::GeneralNumber},
        {"Currency", Named::Currency},        {"Fixed", Named::Fixed},
        {"Standard", Named::Standard},        {"Percent", Named::Percent},
        {"Scientific", Named::Scientific},    {"Yes/No", Named::YesNo},
        {"True/False", Named::TrueFalse},     {"On/Off", Named::OnOff}};
    // The whole pattern must equal the name; a name with other text around it is read as an
    // ordinary pattern.
    for (const auto& [name, kind] : kNames) {
        if (equalsNoCase(pattern, name)) return kind;
    }
    return Named::None;
}

bool isNamedDate(Named n) {
    return n == Named::GeneralDate || n == Named::LongDate || n == Named::MediumDate || n == Named::ShortDate ||
           n == Named::LongTime || n == Named::MediumTime || n == Named::ShortTime;
}

std::string formatNamedDate(double date, Named n) {
    CivilDateTime c = ToCivil(date);
    switch (n) {
    case Named::LongDate: return RegionalSettings::longDate(c);
    case Named::MediumDate: return formatDatePattern(date, "dd-mmm-yy");
    case Named::ShortDate: return RegionalSettings::shortDate(c);
    case Named::LongTime: return RegionalSettings::longTime(c);
    case Named::MediumTime: return formatDatePattern(date, "hh:nn AM/PM");
    case Named::ShortTime: return RegionalSettings::shortTime(c);
    // General Date ends here; the callers have checked isNamedDate first.
    default: return RegionalSettings::generalDate(c);
    }
}

std::string formatNamedNumber(double value, Named n, int significant) {
    switch (n) {
    case Named::Currency:
        // The backslash makes the symbol's first character a literal. With "$" the pattern is
        // \$#,##0.00;(\$#,##0.00), so -1234.5 shows as ($1,234.50) where "," and "." are the
        // separators, with brackets in place of a minus.
        return detail::formatDigitPattern(value,
                                          std::string("\\") + std::string(RegionalSettings::currencySymbol()) +
                                              "#,##0.00;(\\" + std::string(RegionalSettings::currencySymbol()) +
                                              "#,##0.00)",
                                          significant);
    case Named::Fixed: return detail::formatDigitPattern(value, "0.00", significant);
    case Named::Standard: return detail::formatDigitPattern(value, "#,##0.00", significant);
    case Named::Percent: return detail::formatDigitPattern(value, "0.00%", significant);
    case Named::Scientific: return detail::formatDigitPattern(value, "0.00E+00", significant);
    case Named::YesNo: return value != 0 ? "Yes" : "No";
    case Named::TrueFalse: return value != 0 ? "True" : "False";
    case Named::OnOff: return value != 0 ? "On" : "Off";
    // General Number takes this way; FormatNumber has already dealt with the date names and None.
    default: return detail::generalNumberText(value, significant);
    }
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern, int significantDigits) {
    if (pattern.empty()) return detail::generalNumberText(value, significantDigits);
    // NaN and infinities skip this step; under such a pattern they go on to formatDigitPattern,
    // which shows their general text.
    if (detail::FixedPointPattern fixed; std::isfinite(value) && detail::readFixedPointPattern(pattern, fixed))
        return detail::formatFixedPoint(value, fixed, significantDigits);
    // Names come before placeholders, because "Fixed" and "Standard" hold the date letter "d" and
    // would otherwise be taken for date patterns.
    Named n = namedFormat(pattern);
    if (isNamedDate(n)) return formatNamedDate(value, n);
    if (n != Named::None) return formatNamedNumber(value, n, significantDigits);
    if (isDatePattern(pattern)) return formatDatePattern(value, pattern);
    return detail::formatDigitPattern(value, pattern, significantDigits);
}

std::string FormatDate(double date, std::string_view pattern) {
    if (pattern.empty()) return DateText(date);
    Named n = namedFormat(pattern);
    if (isNamedDate(n)) return formatNamedDate(date, n);
    // With no date placeholder in the pattern, the double that holds the date is formatted as a
    // number. FormatNumber does not call back here, so the two cannot loop.
    if (n != Named::None || !isDatePattern(pattern)) return FormatNumber(date, pattern, 15);
    return formatDatePattern(date, pattern);
}

std::string Format(const Variant& value, std::string_view pattern) {
    if (value.isNull()) {
        std::vector<std::string_view> sections = splitSections(pattern);
        // Null uses only the fourth section: "0;;;none" gives "none", and a pattern with fewer
        // sections gives empty text.
        return sections.size() > 3 ? formatSection(0, tokenizeNumber(sections[3]), 15) : std::string();
    }
    if (pattern.empty()) return value.toString();
    switch (value.type()) {
    case VarType::Date: return FormatDate(value.toDate(), pattern);
    // Seven digits hide what widening to double adds: 0.1 as a Single is about 0.100000001490116
    // as a double, and a pattern with many decimals would show the extra digits.
    case VarType::Single: return FormatNumber(value.toSingle(), pattern, 7);
    case VarType::String: {
        const std::string& text = value.text();
        double number = 0;
        // Numeric text is tried first, so "12" under a date pattern is taken as the number of a
        // date, which FormatNumber passes to formatDatePattern.
        if (ParseNumericText(text, number)) return FormatNumber(number, pattern, 15);
        Named n = namedFormat(pattern);
        // The letters count only when the pattern is no name; otherwise "Standard" would turn date
        // text into a number instead of leaving it as it is.
        bool wantsDate = isNamedDate(n) || (n == Named::None && isDatePattern(pattern));
        if (wantsDate && IsDate(value)) return FormatDate(value.toDate(), pattern);
        return text;  // text that is no number is shown as it is
    }
    default: return FormatNumber(value.toDouble(), pattern, 15);
    }
}

}  // namespace platform::automation
