/*
 * Supplies an icon whose engine passes painting and pixmap requests on to an inner QIcon built
 * from PNG resources. That QIcon is filled by images() at the first request that needs it. The
 * list of sizes comes from kSizes alone, so asking for it does not fill the inner icon.
 */
#include "gui/desktop/producticon.h"

#include <QIconEngine>
#include <QPainter>

namespace orvedale {
namespace {

constexpr int kSizes[] = {48, 64, 128, 256};

class ProductIconEngine final : public QIconEngine {
public:
    // The copy takes m_images as it stands; if still empty, it is filled by the copy's own first
    // request.
    QIconEngine* clone() const override { return new ProductIconEngine(*this); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        images().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return images().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return images().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return images().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : kSizes) {
            sizes << QSize(size, size);
        }
        return sizes;
    }

private:
    // A null m_images means not yet filled, so each engine adds its files on first use. Each size
    // in kSizes needs a resource of that name, such as :/icons/48.png.
    QIcon& images() {
        if (m_images.isNull()) {
            for (const int size : kSizes) {
                m_images.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
            }
        }
        return m_images;
    }

    QIcon m_images;
};

} // namespace

// The QIcon takes ownership of the engine.
QIcon productIcon() {
    return QIcon(new ProductIconEngine);
}

} // namespace orvedale
