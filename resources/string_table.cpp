// Placeholder until the string table is generated.
namespace orlivan_resources {
int placeholder = 0;
}
