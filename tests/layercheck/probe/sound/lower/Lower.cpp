// Returns a constant and calls nothing, so it links alone.
int lowerValue()
{
    return 1;
}
