#include "tallyport/framework/startscreen/Favourites.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MessageBox.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace tp {

namespace {

const QString RootName = QStringLiteral("favorites");
const QString Crlf = QStringLiteral("\r\n");

// An attribute value in double quotes, with the ampersand, the angle
// brackets and the double quote escaped.
QString QuotedAttribute(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        case '"': escaped += QStringLiteral("&quot;"); break;
        default: escaped += c;
        }
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString UserSourceOf(int userId)
{
    return SelectValue(QStringLiteral("select ALKSRC from HOTALK where ALKKOD = %1").arg(userId), QString());
}

} // namespace

QString FavouritesToXml(const QList<TFavourite> &items)
{
    // Written by hand: the suite's other programs read and write these rows
    // too, and keep exactly this spacing.
    QStringList lines{QLatin1Char('<') + RootName + QLatin1Char('>')};
    for (const TFavourite &item : items)
        lines << QStringLiteral("<favorite name=%1 text=%2 auto=%3 />")
                     .arg(QuotedAttribute(item.Code), QuotedAttribute(item.Caption),
                          QuotedAttribute(QString::number(item.Tag)));
    lines << QStringLiteral("</") + RootName + QLatin1Char('>');
    return lines.join(Crlf);
}

QList<TFavourite> FavouritesFromXml(const QString &xml)
{
    QList<TFavourite> items;
    if (xml.trimmed().isEmpty())
        return items;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement())
        throw EFavouritesError(reader.errorString());
    if (reader.name().compare(RootName, Qt::CaseInsensitive) != 0)
        throw EFavouritesError(QStringLiteral("<%1> instead of <%2>").arg(reader.name().toString(), RootName));
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes attributes = reader.attributes();
        items.append({attributes.value(QStringLiteral("name")).toString(),
                      attributes.value(QStringLiteral("text")).toString(),
                      StrToIntDef(attributes.value(QStringLiteral("auto")).toString(), 0)});
        reader.skipCurrentElement();
    }
    // The rest of the document must be well formed too.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        throw EFavouritesError(reader.errorString());
    return items;
}

QList<TFavourite> TFavouritesStore::Load()
{
    const TSession &session = Session();
    FSystemCode = session.SystemCode;
    FUserId = session.UserId;
    FUserSource = UserSourceOf(FUserId);
    FUnreadable = false;
    if (FUserSource.isEmpty())
        return {};
    const QString xml = SelectValue(QStringLiteral("select SRTEXT from HOTSER where alrend = ") + QuotedStr(FSystemCode) +
                                        QStringLiteral(" and sertyp = 'FAU' and IDGSRC = ") + FUserSource +
                                        QStringLiteral(" and IDGNUM = ") + QString::number(FUserId),
                                    QString());
    try {
        return FavouritesFromXml(xml);
    } catch (const EFavouritesError &error) {
        FUnreadable = true;
        MessageBox(QStringLiteral("A kedvenc funkciók tárolt listája nem olvasható (%1), ezért most üresen "
                                  "indul.")
                       .arg(error.Message()),
                   Application().Title(), MB_OK | MB_ICONWARNING);
        return {};
    }
}

void TFavouritesStore::Save(const QList<TFavourite> &items)
{
    // Unreadable stored text stays until there is something to put there.
    if (FUserSource.isEmpty() || (FUnreadable && items.isEmpty()))
        return;
    ExecuteSql(QStringLiteral("update or insert into HOTSER (alrend, idgsrc, idgnum, sertyp, SRTEXT) values (") +
               QuotedStr(FSystemCode) + QStringLiteral(", ") + FUserSource + QStringLiteral(", ") +
               QString::number(FUserId) + QStringLiteral(", 'FAU', ") + QuotedStr(FavouritesToXml(items)) +
               QStringLiteral(") matching (alrend, sertyp, IDGSRC, IDGNUM)"));
    FUnreadable = false;
}

} // namespace tp
