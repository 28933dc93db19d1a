// The test session's display and why it could not start, set once by the test's main.
#include "XSession.h"

namespace tumblo::test {

QByteArray &SessionDisplay()
{
    static QByteArray display;
    return display;
}

QString &SessionError()
{
    static QString error;
    return error;
}

} // namespace tumblo::test
