#pragma once

#include "tallyport/platform/rtl/StringList.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace tp {

// The tag SplitByChars attaches to the delimiters it adds; an item is a
// delimiter item when its tag has a bit of DelimiterItemMask set.
inline constexpr std::intptr_t DelimiterItemTag = 0x7F80FA77;
inline constexpr std::intptr_t DelimiterItemMask = 0x80F000;

// The text split at "|" (double quote as quote character, nothing else separates).
std::unique_ptr<TStringList> CreateFromPipeText(const QString &text);
void SetPipeText(TStringList &list, const QString &text);
// Strict delimiting with the given delimiter and quote character; the list's
// own delimiter, quote character and strictness come back afterwards.
void SetDelimitedTextWith(TStringList &list, QChar delimiter, QChar quoteChar, const QString &text);
void SetStringsText(TStringList &list, const QString &text);

QString GetLineOrEmpty(const TStringList &list, int index);
QString GetTrimmedLine(const TStringList &list, int index);
QString GetTrimmedLineOrEmpty(const TStringList &list, int index);
bool IsLineBlank(const TStringList &list, int index);
// Deletes the first line the list's IndexOf finds; True when one was deleted.
bool RemoveLine(TStringList &list, const QString &text);

// Tokenizes text into list: pieces between delimiter characters (characters
// above 255 never delimit). A piece is added when keepEmpty is set or it is
// not blank; a blank piece otherwise stays and grows on. With addDelimiters
// every delimiter becomes a delimiter item of its own. The piece after the
// last delimiter is added only when it is not blank.
void SplitByChars(TStringList &list, const QString &text, const QString &delimiters, bool keepEmpty,
                  bool addDelimiters);
bool IsDelimiterItem(const TStringList &list, int index);
std::intptr_t GetItemTag(const TStringList &list, int index);
int AddTagged(TStringList &list, const QString &text, std::intptr_t tag);

// Both walkers start at the item under the index: they do not step past it
// first, they only move over items of the other kind, so a caller that has
// used an item moves the index on itself. Both return whether the index stands
// on an item of the kind sought.
//
// Moves the index over delimiter items to the next word item; text is that
// item (empty at the end of the list).
bool NextWordItem(const TStringList &list, int &index, QString &text);
// Moves the index over word items to the next delimiter item; text is that
// item. With a non-empty character set a delimiter outside the set gives an
// empty text and ends the step; with consume the characters taken leave the
// set. Unless single, the delimiter items right after it whose characters
// the set allows (any, when no set was given) join the text, the index
// ending on the last of them.
bool NextDelimiterItems(const TStringList &list, int &index, bool single, QString &text, bool consume,
                        QString &chars);

// The list as one text under the control of its "*FORMAT*" line (the first
// line, else the last; its value is template|keepBlank|trim); without one, the
// list's text. A format line with fewer than three parts raises the list
// index error.
QString GetFormattedText(TStringList &list);
// Expands the template over the lines of the list: %n is a line break; %s and
// %t take the lines in turn (%t trimmed; blank lines skipped unless
// keepBlank); %[n]s and %[n]t take line n, %[name]s and %[name]t the value of
// the line with that name (t: trimmed). Text put in for a placeholder is
// never searched for placeholders again.
QString FormatListText(TStringList &list, const QString &templateText, bool keepBlank, bool trim);

} // namespace tp
