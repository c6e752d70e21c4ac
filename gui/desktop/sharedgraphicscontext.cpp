#include "gui/desktop/sharedgraphicscontext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Exported by Qt GUI for exactly this; the engine reads the context from here.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace orvedale {
namespace {

QOpenGLContext* g_madeHere = nullptr;

// A post routine registered before the engine's runs after it: the engine goes first, as when
// Qt owns the context.
void dropSharedGraphicsContext() {
    if (qt_gl_global_share_context() == g_madeHere) {
        qt_gl_set_global_share_context(nullptr);
    }
    delete g_madeHere;
    g_madeHere = nullptr;
}

} // namespace

void prepareSharedGraphicsContext() {
    // The attribute itself cannot be set once the application runs (Qt only warns); the engine
    // and the widgets look for the context.
    if (qt_gl_global_share_context()) {
        return;
    }
    g_madeHere = new QOpenGLContext;
    g_madeHere->setFormat(QSurfaceFormat::defaultFormat());
    // Kept even when it cannot be made (no OpenGL): the engine then draws in software, as it
    // would with Qt's own.
    g_madeHere->create();
    qt_gl_set_global_share_context(g_madeHere);
    qAddPostRoutine(dropSharedGraphicsContext);
}

} // namespace orvedale
