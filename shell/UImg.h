#pragma once
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>

// A list of same-sized pictures addressed by index, as the bitmap buttons
// use them ("image 0, and 1 when disabled").
class TImageList {
public:
    explicit TImageList(QSize tamanho = QSize(26, 26)) : tamanho_(tamanho) {}

    QSize tamanho() const { return tamanho_; }
    int count() const { return int(imagens_.size()); }
    void add(const QPixmap &p) { imagens_.append(p); }
    // An empty pixmap for an index out of range.
    QPixmap pixmap(int indice) const;
    // The picture `indice`, with `indiceDesabilitado` for the disabled state
    // when given (-1: Qt greys the normal one).
    QIcon icon(int indice, int indiceDesabilitado = -1) const;

private:
    QSize tamanho_;
    QList<QPixmap> imagens_;
};

// The image lists shared by the windows.
//   ImgCadastro26x26: 0 confirm, 1 confirm disabled, 2 cancel, 3 cancel disabled,
//                     4 search, 5 search disabled.
//   ImgGeral26x26:    0 search, 1 save/folder, 2 back, 3 close, 4 settings,
//                     5 generate file.
class TDMImg : public QObject {
    Q_OBJECT
public:
    explicit TDMImg(QObject *owner = nullptr);
    ~TDMImg() override;

    TImageList ImgCadastro26x26;
    TImageList ImgGeral26x26;
};

extern TDMImg *DMImg;
