#include "app/gamestyle.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace {

// Stands for one of the style's own icons and asks the style for it the first
// time it is drawn or measured.
class IconOnFirstUse : public QIconEngine
{
public:
    IconOnFirstUse(const QStyle *style, QStyle::StandardPixmap which, const QWidget *widget)
        : m_style(style), m_which(which), m_widget(const_cast<QWidget *>(widget))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QIconEngine *clone() const override { return new IconOnFirstUse(*this); }

private:
    const QIcon &icon()
    {
        if (!m_fetched) {
            m_fetched = true;
            m_icon = m_style->standardIcon(m_which, nullptr, m_widget);
        }
        return m_icon;
    }

    const QStyle *m_style;
    QStyle::StandardPixmap m_which;
    QPointer<QWidget> m_widget;  // the style only reads it
    bool m_fetched = false;
    QIcon m_icon;
};

// The OK or Cancel picture of the standard boxes' buttons, as Fusion draws it
// from Qt's own files, read as the PNG files they are. Fusion looks for the
// picture in the desktop's icon theme first, which reads the theme's indexes,
// and reads the files by guessing their format, which loads every image
// plug-in: together more memory than the box itself. Like Fusion's, each file
// counts as a square of its nominal size.
class DialogButtonIcon : public QIconEngine
{
public:
    explicit DialogButtonIcon(const QString &name)
    {
        for (int side : {16, 32, 128}) {
            QImageReader reader(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-%1-%2.png")
                    .arg(name)
                    .arg(side),
                "png");
            reader.setAutoDetectImageFormat(false);
            m_pictures.addPixmap(QPixmap::fromImage(reader.read()));
            m_sizes.append(QSize(side, side));
        }
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_pictures.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_pictures.pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return m_pictures.pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The smallest that is no smaller than asked, else the largest,
        // shrunk to fit.
        QSize best = m_sizes.constLast();
        for (const QSize &candidate : m_sizes)
            if (candidate.width() * candidate.height() >= size.width() * size.height()) {
                best = candidate;
                break;
            }
        if (best.width() > size.width() || best.height() > size.height())
            best.scale(size, Qt::KeepAspectRatio);
        return best;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return mode == QIcon::Normal && state == QIcon::Off ? m_sizes : QList<QSize>();
    }
    bool isNull() override { return m_pictures.isNull(); }
    QIconEngine *clone() const override { return new DialogButtonIcon(*this); }

private:
    QIcon m_pictures;
    QList<QSize> m_sizes;
};

}  // namespace

GameStyle::GameStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

QIcon GameStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                              const QWidget *widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton && !option)
        return QIcon(new IconOnFirstUse(baseStyle(), standardIcon, widget));
    if (standardIcon == SP_DialogOkButton) {
        if (m_okIcon.isNull())
            m_okIcon = QIcon(new DialogButtonIcon(QStringLiteral("ok")));
        return m_okIcon;
    }
    if (standardIcon == SP_DialogCancelButton) {
        if (m_cancelIcon.isNull())
            m_cancelIcon = QIcon(new DialogButtonIcon(QStringLiteral("cancel")));
        return m_cancelIcon;
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
