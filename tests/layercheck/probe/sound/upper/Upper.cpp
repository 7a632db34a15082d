// Adds one to the lower layer's value, so upperValue gives 2.
int lowerValue();

int upperValue()
{
    return lowerValue() + 1;
}
