// The program of a layer check (cmake/Project.cmake, layer_check): it is
// only linked, never run; the layer's whole archive is linked beside it.
int main()
{
    return 0;
}
