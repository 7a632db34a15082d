int upperValue();

// Takes a value from the layer above: the lower layer's check must fail.
int lowerValue()
{
    return upperValue() - 1;
}
