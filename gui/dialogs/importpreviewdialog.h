#pragma once

#include "core/sites/pageimport.h"

#include <QDialog>

namespace orvedale {

// What an import would do: the new pages, those already listed and the invalid ones with their
// reasons. Import adds the new ones; it is off when there are none.
class ImportPreviewDialog final : public QDialog {
    Q_OBJECT
public:
    ImportPreviewDialog(const ImportPlan& plan, QWidget* parent);
};

} // namespace orvedale
