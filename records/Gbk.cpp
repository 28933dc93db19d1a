// GBK conversion through Qt's ICU converters; a fresh converter per text keeps no state between texts.
#include "Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tumblo {

QString FromGbk(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

QByteArray ToGbk(const QString &text, bool *ok)
{
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    if (ok)
        *ok = encoder.isValid() && !encoder.hasError();
    return bytes;
}

} // namespace tumblo
