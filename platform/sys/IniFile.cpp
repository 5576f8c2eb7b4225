#include "tallyport/platform/sys/IniFile.h"

#include "tallyport/platform/rtl/Cp1250.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace tp {

namespace {

QString DecodeFile(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return FromCp1250(bytes);
}

// Windows drops one pair of quotes around a value.
QString ProfileValue(const QString &raw)
{
    const QString value = Trim(raw);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

template <class Sections>
auto FindSection(Sections &sections, const QString &name) -> decltype(&sections.front())
{
    // The first entry holds the lines ahead of any header.
    for (auto it = std::next(sections.begin()); it != sections.end(); ++it)
        if (SameName(it->Name, name))
            return &*it;
    return nullptr;
}

template <class Section>
auto FindEntry(Section *section, const QString &key) -> decltype(&section->Entries.front())
{
    if (!section)
        return nullptr;
    for (auto &entry : section->Entries)
        if (!entry.Key.isEmpty() && SameName(entry.Key, key))
            return &entry;
    return nullptr;
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : FFileName(FindCaseInsensitive(fileName)) {}

QString TIniFile::FindCaseInsensitive(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.exists())
        return fileName;
    const QDir dir = info.dir();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (SameName(name, info.fileName()))
            return dir.filePath(name);
    return fileName;
}

std::vector<TIniFile::Section> TIniFile::Load() const
{
    std::vector<Section> sections;
    sections.push_back(Section{});
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    const QString text = DecodeFile(file.readAll());
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        const QString trimmed = Trim(line);
        if (trimmed.startsWith(u'[') && trimmed.contains(u']')) {
            sections.push_back(Section{Trim(trimmed.mid(1, trimmed.indexOf(u']') - 1)), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? QString() : Trim(line.left(eq));
        if (key.isEmpty() || trimmed.startsWith(u';'))
            sections.back().Entries.push_back(Entry{QString(), QString(), line});
        else
            sections.back().Entries.push_back(Entry{key, line.mid(eq + 1), QString()});
    }
    return sections;
}

void TIniFile::Save(const std::vector<Section> &sections) const
{
    QString text;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        const Section &section = *it;
        if (it != sections.begin())
            text += u'[' + section.Name + QStringLiteral("]\r\n");
        for (const Entry &entry : section.Entries)
            text += (entry.Key.isEmpty() ? entry.Raw : entry.Key + u'=' + entry.Value) + QStringLiteral("\r\n");
    }
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw Exception(QStringLiteral("Unable to write to %1").arg(FFileName));
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::vector<Section> sections = Load();
    const Entry *entry = FindEntry(FindSection(sections, section), key);
    return entry ? ProfileValue(entry->Value) : defaultValue;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    std::vector<Section> sections = Load();
    Section *target = FindSection(sections, section);
    if (!target) {
        sections.push_back(Section{section, {}});
        target = &sections.back();
    }
    if (Entry *entry = FindEntry(target, key)) {
        entry->Value = value;
    } else {
        // After the section's last key, ahead of trailing blank lines.
        auto pos = target->Entries.end();
        while (pos != target->Entries.begin() && std::prev(pos)->Key.isEmpty() && Trim(std::prev(pos)->Raw).isEmpty())
            --pos;
        target->Entries.insert(pos, Entry{key, value, QString()});
    }
    Save(sections);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    int value = 0;
    return TryStrToInt(ReadString(section, key, QString()), value) ? value : defaultValue;
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, IntToStr(value));
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString &section) const
{
    const std::vector<Section> sections = Load();
    return FindSection(sections, section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    const std::vector<Section> sections = Load();
    return FindEntry(FindSection(sections, section), key) != nullptr;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    const std::vector<Section> sections = Load();
    if (const Section *found = FindSection(sections, section))
        for (const Entry &entry : found->Entries)
            if (!entry.Key.isEmpty())
                keys.append(entry.Key);
    return keys;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    const std::vector<Section> sections = Load();
    for (auto it = std::next(sections.begin()); it != sections.end(); ++it)
        names.append(it->Name);
    return names;
}

QStringList TIniFile::ReadSectionValues(const QString &section) const
{
    QStringList lines;
    const std::vector<Section> sections = Load();
    if (const Section *found = FindSection(sections, section))
        for (const Entry &entry : found->Entries)
            if (!entry.Key.isEmpty())
                lines.append(entry.Key + u'=' + ProfileValue(entry.Value));
    return lines;
}

void TIniFile::EraseSection(const QString &section)
{
    std::vector<Section> sections = Load();
    const auto before = sections.size();
    sections.erase(std::remove_if(std::next(sections.begin()), sections.end(),
                                  [&](const Section &s) { return SameName(s.Name, section); }),
                   sections.end());
    if (sections.size() != before)
        Save(sections);
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    std::vector<Section> sections = Load();
    Section *target = FindSection(sections, section);
    if (!target || !FindEntry(target, key))
        return;
    std::erase_if(target->Entries, [&](const Entry &e) { return !e.Key.isEmpty() && SameName(e.Key, key); });
    Save(sections);
}

void TIniFile::UpdateFile()
{
    if (QFileInfo::exists(FFileName))
        Save(Load());
}

} // namespace tp
