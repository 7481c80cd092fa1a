/*
 * Builds the picture-write error, whose what() text joins the file's name and the reason.
 */
#include "base/WriteError.h"

namespace orvex {

// what() reads "Cannot write the file "<name>"." followed by a new line and the reason.
ImageWriteError::ImageWriteError(const QString &fileName, const QString &reason)
    : std::runtime_error(QStringLiteral("Cannot write the file \"%1\".\n%2").arg(fileName, reason).toStdString()),
      m_fileName(fileName), m_reason(reason)
{}

} // namespace orvex
