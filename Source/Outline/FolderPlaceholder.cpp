// Placeholder so the folder target has a translation unit until its classes land.
namespace {
[[maybe_unused]] constexpr int kSource_OutlinePlaceholder = 0;
}
