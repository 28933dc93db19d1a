// SPDX-License-Identifier: GPL-3.0-or-later
// GBK conversion through Qt's ICU converters; a fresh converter per text keeps no state between texts.
#include "Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tumblo {

QString FromGbk(const QByteArray &bytes)
{
    // The converter holds back a lead byte cut off at the end, waiting for more input, and it has
    // no flush: an LF behind the text (never a GBK trail byte) makes it show as a replacement.
    QStringDecoder decoder("GBK");
    QString text = decoder.decode(bytes + '\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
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
