#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <vector>

namespace tp {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

// A list of text lines, each with an attached object kept as an integer (the
// program attaches tags, never owned objects). Sorted or not; a sorted list
// keeps its order by CompareStrings and bars inserting at a chosen index.
// Lines may be name=value pairs with a settable separator.
class TStringList {
public:
    TStringList() = default;
    virtual ~TStringList() = default;
    TStringList(const TStringList &) = default;
    TStringList &operator=(const TStringList &) = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Index errors raise EListError "List index out of bounds (<index>)".
    QString Strings(int index) const;
    void SetStrings(int index, const QString &text);
    std::intptr_t Objects(int index) const;
    void SetObjects(int index, std::intptr_t object);

    // In a sorted list the line goes to its place; a duplicate is then handled
    // by Duplicates. Returns the index of the line (of the existing one when ignored).
    int Add(const QString &text);
    int AddObject(const QString &text, std::intptr_t object);
    void Insert(int index, const QString &text);
    void InsertObject(int index, const QString &text, std::intptr_t object);
    void Delete(int index);
    void Clear();
    // Room for that many lines without growing; never below Count.
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    void SetCapacity(int capacity);

    virtual int CompareStrings(const QString &a, const QString &b);
    virtual int IndexOf(const QString &text);
    // The first line whose text before the separator equals the name; lines
    // without a separator are passed over.
    virtual int IndexOfName(const QString &name);
    // Bisecting search of a sorted list: True when found; index is the match
    // or the place where the text would go.
    bool Find(const QString &text, int &index);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    void Sort();
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }

    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar value) { FNameValueSeparator = value; }
    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    QString Values(const QString &name);

    // Every line followed by LineBreak (CR LF); setting splits at CR LF, LF or
    // CR, a final break making no empty last line.
    QString LineBreak() const { return FLineBreak; }
    QString Text() const;
    void SetText(const QString &text);

    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar value) { FDelimiter = value; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar value) { FQuoteChar = value; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool value) { FStrictDelimiter = value; }
    // Replaces the lines by the items of the delimited text: quoted items lose
    // their quotes (a doubled quote is one); unless strict, blanks also end an
    // item and are skipped around items.
    void SetDelimitedText(const QString &text);

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

private:
    struct Item {
        QString Text;
        std::intptr_t Object = 0;
    };

    void CheckIndex(int index, int limit) const;
    void InsertItem(int index, const QString &text, std::intptr_t object);

    std::vector<Item> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = TDuplicates::dupIgnore;
    QChar FNameValueSeparator = QLatin1Char('=');
    QString FLineBreak = QStringLiteral("\r\n");
    QChar FDelimiter = QLatin1Char(',');
    QChar FQuoteChar = QLatin1Char('"');
    bool FStrictDelimiter = false;
    int FUpdateCount = 0;
};

} // namespace tp
