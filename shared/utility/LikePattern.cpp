/*
 * Compares a whole text with a wildcard pattern, walking both from the start. LikeMatch starts
 * matchFrom, which calls itself to try each length a star could cover and asks inList about
 * bracket lists.
 */
#include "shared/utility/LikePattern.h"

namespace ovutillib {
namespace {

// Whether c is in the bracket list starting after '[' at p; sets end to the index after ']'.
// A list without its closing bracket matches nothing.
bool inList(QChar c, const QString& pattern, qsizetype p, qsizetype& end, bool& ok) {
    bool negate = false;
    if (p < pattern.size() && pattern[p] == u'!') {
        negate = true;
        ++p;
    }
    bool found = false;
    while (p < pattern.size() && pattern[p] != u']') {
        QChar lo = pattern[p];
        QChar hi = lo;
        // A dash makes a range only between two characters; in "[a-]" it stands for itself.
        if (p + 2 < pattern.size() && pattern[p + 1] == u'-' && pattern[p + 2] != u']') {
            hi = pattern[p + 2];
            p += 2;
        }
        if (c >= lo && c <= hi) found = true;
        ++p;
    }
    ok = p < pattern.size();
    end = p + 1;
    // For "[!a]" and "b", found is false and negate true, so the character matches.
    return found != negate;
}

bool matchFrom(const QString& text, qsizetype t, const QString& pattern, qsizetype p) {
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        if (pc == u'*') {
            while (p < pattern.size() && pattern[p] == u'*') ++p;
            if (p == pattern.size()) return true;
            // Running up to and including the text's size lets the star cover nothing or
            // everything: "*b" fails on "ab" at 0 and matches at 1.
            for (qsizetype k = t; k <= text.size(); ++k)
                if (matchFrom(text, k, pattern, p)) return true;
            return false;
        }
        if (t >= text.size()) return false;
        const QChar tc = text[t];
        if (pc == u'?') {
            ++p;
        } else if (pc == u'#') {
            if (tc < u'0' || tc > u'9') return false;
            ++p;
        } else if (pc == u'[') {
            qsizetype end = 0;
            bool ok = false;
            if (!inList(tc, pattern, p + 1, end, ok) || !ok) return false;
            p = end;
        } else {
            if (tc != pc) return false;
            ++p;
        }
        ++t;
    }
    // Text left over after the pattern's end is a mismatch, so "a" does not match "ab".
    return t == text.size();
}

}  // namespace

bool LikeMatch(const QString& text, const QString& pattern) { return matchFrom(text, 0, pattern, 0); }

}  // namespace ovutillib
