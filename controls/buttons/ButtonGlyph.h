#pragma once

#include "tallyport/platform/ui/graphics/Color.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace tp {

// The states of a button, in the order the glyph's sections follow.
enum class TButtonState { Up, Disabled, Down, Exclusive };
enum class TButtonLayout { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };

// The images of one size, shared by the glyphs of every button; a freed slot
// keeps its image for reuse.
class TGlyphList {
public:
    TGlyphList(int width, int height) : FWidth(width), FHeight(height) {}
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Puts the image, its mask colour made transparent, into the first free
    // slot and gives the slot's index.
    int AddMasked(const QImage &image, TColor maskColor);
    void Delete(int index);
    // The number of slots in use.
    int Count() const { return FCount; }
    const QImage &Image(int index) const { return FImages.at(index); }

private:
    int FWidth;
    int FHeight;
    std::vector<QImage> FImages;
    std::vector<bool> Used;
    int FCount = 0;
};

// The process's image lists, one per size in use. It exists while any
// button glyph does.
class TGlyphCache {
public:
    // The last list of that size, else a new one.
    TGlyphList *GetList(int width, int height);
    // Frees the list when it holds no image.
    void ReturnList(TGlyphList *list);
    bool Empty() const { return GlyphLists.empty(); }

    // The process's cache; null while no button glyph exists.
    static TGlyphCache *Instance();

private:
    std::vector<std::unique_ptr<TGlyphList>> GlyphLists;
};

// A button's picture: cuts the state images out of the glyph strip (1 to 4
// sections: up, disabled, down, exclusive) and draws glyph and caption in the
// chosen layout.
class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph &) = delete;
    TButtonGlyph &operator=(const TButtonGlyph &) = delete;

    QImage Glyph() const { return FOriginal; }
    // Takes a copy; a strip whose width is a whole multiple of its height
    // sets the glyph count (width / height when at most 4, else 1).
    void SetGlyph(const QImage &value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    void SetFont(const QFont &font) { FFont = font; }
    void SetFontColor(TColor color) { FFontColor = color; }
    TColor TransparentColor() const { return FTransparentColor; }
    // Drops the state images (the system colours changed).
    void Invalidate();
    // The image of the state, made on first use; null without a picture.
    QImage StateImage(TButtonState state);

    // Draws glyph and caption into the client rectangle; gives the text's
    // rectangle.
    QRect Draw(QPainter &painter, const QRect &client, const QPoint &offset, const QString &caption,
               TButtonLayout layout, int margin, int spacing, TButtonState state, bool rightToLeft);

    std::function<void()> OnChange;

private:
    int CreateButtonGlyph(TButtonState state);
    void GlyphChanged();

    QFont FFont;
    TColor FFontColor = clBtnText;
    QImage FOriginal;
    TGlyphList *FGlyphList = nullptr;
    int FIndexs[4] = {-1, -1, -1, -1};
    TColor FTransparentColor = 0x008080;
    int FNumGlyphs = 1;
};

} // namespace tp
