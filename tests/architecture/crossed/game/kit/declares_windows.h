// Declares a window of the layer above it.
namespace zephron::ui {
class MainWindow;
}
