/*
 * Shows the how-to-play text in a scrolling, read-only browser. The constructor does all the work:
 * it draws the kana layout, hands it to the document, sets the text that refers to it, then sizes
 * the window from the picture's width.
 */
#include "coach/howtoplaywindow.h"

#include "coach/howtoplaytext.h"
#include "coach/kanalayoutpicture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Serves both as the resource's name and as the image source in the text; the two must match.
const QString kPicture = QStringLiteral("kana-layout");

}  // namespace

HowToPlayWindow::HowToPlayWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("howToPlay"));
    setWindowTitle(QStringLiteral("Kestrava コーチ: 使い方"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text = new QTextBrowser;
    m_text->setObjectName(QStringLiteral("howToPlayText"));
    m_text->setOpenLinks(false);
    // The colours of the picture say what they mean in the text below it.
    const QImage picture = drawKanaLayout(QString());
    m_text->document()->addResource(QTextDocument::ImageResource, QUrl(kPicture), picture);
    m_text->setHtml(howToPlayHtml(kPicture));
    layout->addWidget(m_text);
    // Has to be set before the sizeHint() call below, which reads it.
    m_pictureWidth = picture.width();

    QSize size = sizeHint();
    // Each side is limited separately: on 700 available pixels of height, 800 shrinks to 630.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

QSize HowToPlayWindow::sizeHint() const
{
    // The document's margins either side of the picture, and a little room.
    const int margins = 2 * (m_text->frameWidth() + int(m_text->document()->documentMargin()) + 8);
    return {m_pictureWidth + margins + style()->pixelMetric(QStyle::PM_ScrollBarExtent), 800};
}
