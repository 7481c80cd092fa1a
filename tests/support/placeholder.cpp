// Keeps the support library non-empty before any fixture exists.
namespace orvex_test {
int supportLinked = 1;
}
