/*
 * Fills two shared lists of pictures, each picture addressed by its index. The pictures come from
 * the current style's standard icons, drawn centred at the list's size. In the registration list,
 * each confirm, cancel and search picture is followed by a greyed copy for the disabled state. An
 * index out of range gives an empty pixmap, and then an empty icon. The destructor clears the
 * global DMImg only while it still points at this instance.
 */
#include "shell/UImg.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

TDMImg *DMImg = nullptr;

QPixmap TImageList::pixmap(int indice) const
{
    // The index is checked in both directions, so -1, which icon() passes when no disabled picture
    // is given, yields an empty pixmap.
    if (indice < 0 || indice >= imagens_.size())
        return {};
    return imagens_.at(indice);
}

QIcon TImageList::icon(int indice, int indiceDesabilitado) const
{
    QIcon ic;
    const QPixmap normal = pixmap(indice);
    if (normal.isNull())
        return ic;
    ic.addPixmap(normal, QIcon::Normal);
    const QPixmap desab = pixmap(indiceDesabilitado);
    // With no disabled picture the icon keeps only the normal state, and Qt derives the disabled
    // look itself.
    if (!desab.isNull())
        ic.addPixmap(desab, QIcon::Disabled);
    return ic;
}

namespace {
// A standard picture of the style at the list's size, drawn centred on a
// transparent square so every picture of a list has the same size.
QPixmap padrao(QStyle::StandardPixmap sp, QSize tam)
{
    QPixmap p(tam);
    p.fill(Qt::transparent);
    const QIcon ic = QApplication::style()->standardIcon(sp);
    // A 2-pixel margin on each side: for 26x26 the icon is asked at 22x22. A smaller result is
    // still centred, e.g. 16 wide gives an offset of (26-16)/2 = 5.
    const QPixmap src = ic.pixmap(tam - QSize(4, 4));
    QPainter g(&p);
    g.drawPixmap((tam.width() - src.width()) / 2, (tam.height() - src.height()) / 2, src);
    return p;
}

// The greyed copy that a disabled button shows.
QPixmap cinza(const QPixmap &p)
{
    QImage img = p.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *linha = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int c = qGray(linha[x]);
            // Alpha is halved so the grey copy also looks faded; an opaque pixel of alpha 255
            // becomes 127.
            linha[x] = qRgba(c, c, c, qAlpha(linha[x]) / 2);
        }
    }
    return QPixmap::fromImage(img);
}
}

TDMImg::TDMImg(QObject *owner) : QObject(owner)
{
    const QSize t = ImgCadastro26x26.tamanho();
    const QPixmap ok = padrao(QStyle::SP_DialogApplyButton, t);
    const QPixmap cancela = padrao(QStyle::SP_DialogCancelButton, t);
    const QPixmap busca = padrao(QStyle::SP_FileDialogContentsView, t);
    ImgCadastro26x26.add(ok);
    // Each greyed copy is added right after its picture, so its index is the picture's plus one,
    // as the index table with TDMImg lists.
    ImgCadastro26x26.add(cinza(ok));
    ImgCadastro26x26.add(cancela);
    ImgCadastro26x26.add(cinza(cancela));
    ImgCadastro26x26.add(busca);
    ImgCadastro26x26.add(cinza(busca));

    const QSize g = ImgGeral26x26.tamanho();
    ImgGeral26x26.add(padrao(QStyle::SP_FileDialogContentsView, g));
    ImgGeral26x26.add(padrao(QStyle::SP_DirOpenIcon, g));
    ImgGeral26x26.add(padrao(QStyle::SP_ArrowBack, g));
    ImgGeral26x26.add(padrao(QStyle::SP_DialogCloseButton, g));
    ImgGeral26x26.add(padrao(QStyle::SP_FileDialogDetailedView, g));
    ImgGeral26x26.add(padrao(QStyle::SP_FileIcon, g));
}

TDMImg::~TDMImg()
{
    // Another instance stored in DMImg is left in place.
    if (DMImg == this)
        DMImg = nullptr;
}
