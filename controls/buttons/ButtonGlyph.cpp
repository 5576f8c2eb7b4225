/*
 * Button pictures come from a strip of one to four equal sections. Each section is cut into a
 * per-state image on first use and stored in process-wide image lists, which are shared by size. A
 * TButtonGlyph gets a list of its section size from the cache, adds each state's image to it with
 * the transparent colour masked out, and keeps the slot indexes in FIndexs. Invalidate frees those
 * slots and returns the list, and the cache destroys a list once it holds nothing. Draw places
 * glyph and caption by layout, margin and spacing, then paints them.
 */
#include "tallyport/controls/buttons/ButtonGlyph.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace tp {

namespace {

// Function-local, so the pointer starts null; only TButtonGlyph's constructor, destructor and
// CreateButtonGlyph set or reset it.
std::unique_ptr<TGlyphCache> &Cache()
{
    static std::unique_ptr<TGlyphCache> cache;
    return cache;
}

// Number of live TButtonGlyph objects; the destructor drops the cache when this reaches zero.
int &GlyphCount()
{
    static int count = 0;
    return count;
}

// The transparent colour of a picture: its bottom-left pixel.
TColor PictureTransparentColor(const QImage &picture)
{
    return QColorToColor(picture.pixelColor(0, picture.height() - 1));
}

// Works on its own copy of the image; colours are compared on RGB alone, and QColor::rgb gives an
// opaque target.
QImage Recoloured(QImage image, TColor from, TColor to)
{
    const QRgb source = ColorToQColor(from).rgb();
    const QRgb target = ColorToQColor(to).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (source & 0xFFFFFF))
                image.setPixel(x, y, target);
    return image;
}

} // namespace

int TGlyphList::AddMasked(const QImage &image, TColor maskColor)
{
    // Reuses the first freed slot (slots used, free, used give index 1); with none free, a new
    // slot is appended.
    auto free = std::find(Used.begin(), Used.end(), false);
    const int index = static_cast<int>(free - Used.begin());
    if (free == Used.end()) {
        Used.push_back(false);
        FImages.emplace_back();
    }
    // Matching pixels become 0, fully transparent; alpha is ignored when comparing, so the mask
    // colour matches whatever the pixel's alpha.
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = ColorToQColor(maskColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < masked.height(); ++y)
        for (int x = 0; x < masked.width(); ++x)
            if ((masked.pixel(x, y) & 0xFFFFFF) == mask)
                masked.setPixel(x, y, 0);
    FImages[index] = masked;
    Used[index] = true;
    ++FCount;
    return index;
}

void TGlyphList::Delete(int index)
{
    // Out-of-range or already free indexes are ignored, so FCount is counted down only once per
    // slot; the image itself stays.
    if (index < 0 || index >= static_cast<int>(Used.size()) || !Used[index])
        return;
    Used[index] = false;
    --FCount;
}

TGlyphList *TGlyphCache::GetList(int width, int height)
{
    // Searches from the end, so when several lists have one size, the newest is the one shared.
    for (auto it = GlyphLists.rbegin(); it != GlyphLists.rend(); ++it)
        if ((*it)->Width() == width && (*it)->Height() == height)
            return it->get();
    GlyphLists.push_back(std::make_unique<TGlyphList>(width, height));
    return GlyphLists.back().get();
}

void TGlyphCache::ReturnList(TGlyphList *list)
{
    // A list still holding images stays, since other glyphs of that size may use it; erasing
    // destroys the list, so the caller must drop its pointer.
    if (!list || list->Count() != 0)
        return;
    std::erase_if(GlyphLists, [list](const auto &held) { return held.get() == list; });
}

TGlyphCache *TGlyphCache::Instance()
{
    return Cache().get();
}

TButtonGlyph::TButtonGlyph()
{
    // Made here so the cache exists while any glyph does.
    if (!Cache())
        Cache() = std::make_unique<TGlyphCache>();
    ++GlyphCount();
}

TButtonGlyph::~TButtonGlyph()
{
    Invalidate();
    // Invalidate runs first so this glyph's list can be freed; the cache goes only with the last
    // glyph and only when no list is left.
    if (--GlyphCount() == 0 && Cache() && Cache()->Empty())
        Cache().reset();
}

void TButtonGlyph::Invalidate()
{
    // Each state's slot is freed and set to -1, so CreateButtonGlyph rebuilds it; clearing
    // FGlyphList makes the next build fetch a list again, possibly of a new size.
    for (int &index : FIndexs) {
        if (index != -1 && FGlyphList)
            FGlyphList->Delete(index);
        index = -1;
    }
    if (FGlyphList && Cache())
        Cache()->ReturnList(FGlyphList);
    FGlyphList = nullptr;
}

void TButtonGlyph::GlyphChanged()
{
    // Recomputes the transparent colour from the bottom-left pixel before the state images are
    // rebuilt.
    if (!FOriginal.isNull())
        FTransparentColor = PictureTransparentColor(FOriginal);
    Invalidate();
    if (OnChange)
        OnChange();
}

void TButtonGlyph::SetGlyph(const QImage &value)
{
    Invalidate();
    FOriginal = value;
    if (value.height() > 0) {
        FTransparentColor = PictureTransparentColor(value);
        // For example, 64x16 gives 4 sections and 80x16 gives 5, which falls back to 1; 50x16
        // leaves the count as it was.
        if (value.width() % value.height() == 0) {
            const int glyphs = value.width() / value.height();
            SetNumGlyphs(glyphs <= 4 ? glyphs : 1);
        }
    }
    if (OnChange)
        OnChange();
}

void TButtonGlyph::SetNumGlyphs(int value)
{
    // Same or non-positive counts are ignored, so FNumGlyphs stays positive for the divisions in
    // CreateButtonGlyph and Draw.
    if (value == FNumGlyphs || value <= 0)
        return;
    Invalidate();
    FNumGlyphs = value;
    GlyphChanged();
}

int TButtonGlyph::CreateButtonGlyph(TButtonState state)
{
    // Without a down section (fewer than 3) the down state shares the up state's image and slot.
    if (state == TButtonState::Down && FNumGlyphs < 3)
        state = TButtonState::Up;
    const int ordinal = static_cast<int>(state);
    if (FIndexs[ordinal] != -1)
        return FIndexs[ordinal];
    // No picture, or sections under one pixel wide (3 pixels split 4 ways), give -1 and no image.
    if (FOriginal.isNull() || FOriginal.width() / FNumGlyphs == 0)
        return -1;
    const int width = FOriginal.width() / FNumGlyphs;
    const int height = FOriginal.height();
    if (!FGlyphList) {
        if (!Cache())
            Cache() = std::make_unique<TGlyphCache>();
        FGlyphList = Cache()->GetList(width, height);
    }
    // A state beyond the strip uses the first section; for example, exclusive with 2 sections uses
    // section 0.
    const int section = ordinal < FNumGlyphs ? ordinal : 0;
    // Converted to RGB32 so that masking and recolouring compare plain colours.
    const QImage part = FOriginal.copy(section * width, 0, width, height).convertToFormat(QImage::Format_RGB32);
    if (state != TButtonState::Disabled) {
        FIndexs[ordinal] = FGlyphList->AddMasked(part, FTransparentColor);
        return FIndexs[ordinal];
    }
    QImage disabled;
    // With its own disabled section, the strip's white, grey and transparent colours are mapped to
    // button colours; a one-section strip is engraved instead.
    if (FNumGlyphs > 1) {
        disabled = Recoloured(part, clWhite, ColorToRGB(clBtnHighlight));
        disabled = Recoloured(disabled, clGray, ColorToRGB(clBtnShadow));
        disabled = Recoloured(disabled, FTransparentColor, ColorToRGB(clBtnFace));
    } else {
        // Engraved: the picture's shape in the highlight colour one pixel
        // down and right, in the shadow colour over it.
        disabled = QImage(width, height, QImage::Format_RGB32);
        disabled.fill(ColorToQColor(clBtnFace));
        const QRgb transparent = ColorToQColor(FTransparentColor).rgb() & 0xFFFFFF;
        const auto stamp = [&](int dx, int dy, TColor colour) {
            const QRgb ink = ColorToQColor(colour).rgb();
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if ((part.pixel(x, y) & 0xFFFFFF) != transparent && x + dx < width && y + dy < height)
                        disabled.setPixel(x + dx, y + dy, ink);
        };
        stamp(1, 1, clBtnHighlight);
        stamp(0, 0, clBtnShadow);
    }
    // The mask comes from the disabled image's own bottom-left pixel, because its transparent
    // colour was replaced.
    FIndexs[ordinal] = FGlyphList->AddMasked(disabled, PictureTransparentColor(disabled));
    return FIndexs[ordinal];
}

QImage TButtonGlyph::StateImage(TButtonState state)
{
    const int index = CreateButtonGlyph(state);
    // An index of -1 gives a null image, which Draw skips.
    return index < 0 ? QImage() : FGlyphList->Image(index);
}

QRect TButtonGlyph::Draw(QPainter &painter, const QRect &client, const QPoint &offset, const QString &caption,
                         TButtonLayout layout, int margin, int spacing, TButtonState state, bool rightToLeft)
{
    if (rightToLeft && layout == TButtonLayout::GlyphLeft)
        layout = TButtonLayout::GlyphRight;
    else if (rightToLeft && layout == TButtonLayout::GlyphRight)
        layout = TButtonLayout::GlyphLeft;
    const QSize c = client.size();
    const QSize g = FOriginal.isNull() ? QSize(0, 0) : QSize(FOriginal.width() / FNumGlyphs, FOriginal.height());
    const QFontMetrics metrics(FFont);
    const QSize t = caption.isEmpty() ? QSize(0, 0) : metrics.boundingRect(QRect(0, 0, c.width(), 0), 0, caption).size();
    const bool horizontal = layout == TButtonLayout::GlyphLeft || layout == TButtonLayout::GlyphRight;
    QPoint glyphPos;
    QPoint textPos;
    if (horizontal) {
        // Centred across the layout axis, rounding up: client height 23 and glyph 16 give
        // (23-16+1)/2 = 4.
        glyphPos.setY((c.height() - g.height() + 1) / 2);
        textPos.setY((c.height() - t.height() + 1) / 2);
    } else {
        glyphPos.setX((c.width() - g.width() + 1) / 2);
        textPos.setX((c.width() - t.width() + 1) / 2);
    }
    if (t.isEmpty() || g.isEmpty())
        spacing = 0;
    const int cAxis = horizontal ? c.width() : c.height();
    const int gAxis = horizontal ? g.width() : g.height();
    const int tAxis = horizontal ? t.width() : t.height();
    // A value of -1 means computed. With a 100-wide client, glyph 16 and text 40: both -1 give
    // margin = spacing = 14; spacing 4 alone gives margin (100-60+1)/2 = 20, centring the group;
    // margin 5 alone gives spacing (100-5-16-40)/2 = 19.
    if (margin == -1 && spacing == -1)
        margin = spacing = (cAxis - (gAxis + tAxis)) / 3;
    else if (margin == -1)
        margin = (cAxis - (gAxis + spacing + tAxis) + 1) / 2;
    else if (spacing == -1)
        spacing = (cAxis - margin - gAxis - tAxis) / 2;
    switch (layout) {
    case TButtonLayout::GlyphLeft:
        glyphPos.setX(margin);
        textPos.setX(margin + g.width() + spacing);
        break;
    case TButtonLayout::GlyphRight:
        glyphPos.setX(c.width() - margin - g.width());
        textPos.setX(glyphPos.x() - spacing - t.width());
        break;
    case TButtonLayout::GlyphTop:
        glyphPos.setY(margin);
        textPos.setY(margin + g.height() + spacing);
        break;
    case TButtonLayout::GlyphBottom:
        glyphPos.setY(c.height() - margin - g.height());
        textPos.setY(glyphPos.y() - spacing - t.height());
        break;
    }
    // Positions are client-relative until here; offset moves only the text, not the glyph.
    glyphPos += client.topLeft();
    const QRect textRect(textPos + client.topLeft() + offset, t);

    const QImage image = StateImage(state);
    if (!image.isNull())
        painter.drawImage(glyphPos, image);
    if (!caption.isEmpty()) {
        painter.setFont(FFont);
        const int flags = Qt::AlignHCenter | Qt::AlignVCenter;
        if (state == TButtonState::Disabled) {
            // Engraved, with the text itself in the grey of disabled text: the
            // button shadow's grey hardly reads on the button's face.
            painter.setPen(ColorToQColor(clBtnHighlight));
            painter.drawText(textRect.translated(1, 1), flags, caption);
            painter.setPen(ColorToQColor(clGrayText));
        } else
            painter.setPen(ColorToQColor(FFontColor));
        painter.drawText(textRect, flags, caption);
    }
    return textRect;
}

} // namespace tp
