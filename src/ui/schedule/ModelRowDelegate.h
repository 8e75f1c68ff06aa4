#pragma once

#include "schedule/ButtonRowDelegate.h"

namespace vesmor {

// A button-row delegate that knows its rows' model by type, so that it reads their records rather
// than item roles. A template cannot carry Q_OBJECT; the delegates built on it do.
template<class Model> class ModelRowDelegate : public ButtonRowDelegate {
public:
    ModelRowDelegate(QAbstractItemView* view, const Model& model)
        : ButtonRowDelegate(view, model)
        , model_(model)
    {
    }

protected:
    const Model& model() const { return model_; }

private:
    const Model& model_;
};

} // namespace vesmor
