<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_XA">
    <context>
        <name>ApiPage</name>
        <message>
            <source>Invalid key</source>
            <translation>⟦Invalid key⟧</translation>
        </message>
    </context>
    <context>
        <name>ApiPageView</name>
        <message>
            <source>Tarvik</source>
            <extracomment>Accessible name of the logo: the product's name, usually kept as written.</extracomment>
            <translation>⟦Tarvik⟧</translation>
        </message>
        <message>
            <source>Company Code</source>
            <translation>⟦Company Code⟧</translation>
        </message>
        <message>
            <source>Verify</source>
            <translation>⟦Verify⟧</translation>
        </message>
        <message>
            <source>Powered by morvane</source>
            <extracomment>Footer; "morvane" is a company name, kept as written.</extracomment>
            <translation>⟦Powered by morvane⟧</translation>
        </message>
    </context>
    <context>
        <name>AppMenuButton</name>
        <message>
            <source>Menu</source>
            <extracomment>Accessible name of the title bar's menu button (three dots).</extracomment>
            <translation>⟦Menu⟧</translation>
        </message>
        <message>
            <source>Logout</source>
            <translation>⟦Logout⟧</translation>
        </message>
        <message>
            <source>Sync Data</source>
            <translation>⟦Sync Data⟧</translation>
        </message>
        <message>
            <source>Open Drawer</source>
            <translation>⟦Open Drawer⟧</translation>
        </message>
    </context>
    <context>
        <name>Auth</name>
        <message>
            <source>Please Check Internet Connection</source>
            <translation>⟦Please Check Internet Connection⟧</translation>
        </message>
        <message>
            <source>Invalid credentials</source>
            <translation>⟦Invalid credentials⟧</translation>
        </message>
        <message>
            <source>Enter valid username</source>
            <translation>⟦Enter valid username⟧</translation>
        </message>
        <message>
            <source>Enter valid password</source>
            <translation>⟦Enter valid password⟧</translation>
        </message>
        <message>
            <source>User is logged in from another device</source>
            <translation>⟦User is logged in from another device⟧</translation>
        </message>
        <message>
            <source>Something went wrong</source>
            <translation>⟦Something went wrong⟧</translation>
        </message>
    </context>
    <context>
        <name>BackArrow</name>
        <message>
            <source>Back</source>
            <extracomment>Accessible name of the arrow that returns to the previous screen.</extracomment>
            <translation>⟦Back⟧</translation>
        </message>
    </context>
    <context>
        <name>Cart</name>
        <message>
            <source>Unknown code: %1</source>
            <translation>⟦Unknown code: %1⟧</translation>
        </message>
        <message>
            <source>Cart Updated</source>
            <translation>⟦Cart Updated⟧</translation>
        </message>
        <message>
            <source>New Product Added</source>
            <translation>⟦New Product Added⟧</translation>
        </message>
        <message>
            <source>This cart's order got no answer: settle it on the payment screen</source>
            <translation>⟦This cart's order got no answer: settle it on the payment screen⟧</translation>
        </message>
    </context>
    <context>
        <name>CartListModel</name>
        <message>
            <source>%1 X %2</source>
            <extracomment>A cart line's unit price times its count, as "12.0 X 2".</extracomment>
            <translation>⟦%1 X %2⟧</translation>
        </message>
    </context>
    <context>
        <name>CartPage</name>
        <message>
            <source>X</source>
            <extracomment>Button that removes one unit of the line.</extracomment>
            <translation>⟦X⟧</translation>
        </message>
        <message>
            <source>Remove one %1</source>
            <extracomment>%1 is the product's name.</extracomment>
            <translation>⟦Remove one %1⟧</translation>
        </message>
        <message>
            <source>No Product Selected</source>
            <translation>⟦No Product Selected⟧</translation>
        </message>
        <message>
            <source>Place Order</source>
            <translation>⟦Place Order⟧</translation>
        </message>
    </context>
    <context>
        <name>CartPanel</name>
        <message>
            <source>SubTotal: %1</source>
            <extracomment>%1 is the amount followed directly by its currency, as "12.50AED".</extracomment>
            <translation>⟦SubTotal: %1⟧</translation>
        </message>
        <message>
            <source>Total: %1</source>
            <extracomment>%1 is the amount with its currency, as "12.50 AED".</extracomment>
            <translation>⟦Total: %1⟧</translation>
        </message>
        <message>
            <source>Please select atleast 1 product</source>
            <translation>⟦Please select atleast 1 product⟧</translation>
        </message>
        <message>
            <source>AED</source>
            <extracomment>The currency after the subtotal's amount: in English directly after the digits ("12.50AED"); a translation may begin with a blank ("12.50 AED").</extracomment>
            <translation>⟦AED⟧</translation>
        </message>
    </context>
    <context>
        <name>CashMovePage</name>
        <message>
            <source>Cash In</source>
            <translation>⟦Cash In⟧</translation>
        </message>
        <message>
            <source>Cash Out</source>
            <translation>⟦Cash Out⟧</translation>
        </message>
        <message>
            <source>Cash in: %1 AED</source>
            <translation>⟦Cash in: %1 AED⟧</translation>
        </message>
        <message>
            <source>Cash out: %1 AED</source>
            <translation>⟦Cash out: %1 AED⟧</translation>
        </message>
    </context>
    <context>
        <name>CashMovePageView</name>
        <message>
            <source>Amount (AED)</source>
            <translation>⟦Amount (AED)⟧</translation>
        </message>
        <message>
            <source>Reason</source>
            <translation>⟦Reason⟧</translation>
        </message>
    </context>
    <context>
        <name>CloseShiftPage</name>
        <message>
            <source>%1: enter how many, such as 12</source>
            <translation>⟦%1: enter how many, such as 12⟧</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <extracomment>A count refused: the pay type counted, then why ("Card: Enter an amount, such as 150.00").</extracomment>
            <translation>⟦%1: %2⟧</translation>
        </message>
        <message>
            <source>Close Shift</source>
            <translation>⟦Close Shift⟧</translation>
        </message>
        <message>
            <source>Cash</source>
            <translation>⟦Cash⟧</translation>
        </message>
        <message>
            <source>Card</source>
            <translation>⟦Card⟧</translation>
        </message>
        <message>
            <source>%1 set aside (refused by the backend), %2 AED</source>
            <translation>⟦%1 set aside (refused by the backend), %2 AED⟧</translation>
        </message>
        <message>
            <source>%1 without an answer from the backend (it may have the order), %2 AED</source>
            <translation>⟦%1 without an answer from the backend (it may have the order), %2 AED⟧</translation>
        </message>
        <message>
            <source>The difference is more than %1: give a reason</source>
            <translation>⟦The difference is more than %1: give a reason⟧</translation>
        </message>
    </context>
    <context>
        <name>CloseShiftPageView</name>
        <message>
            <source>Closed Shifts</source>
            <translation>⟦Closed Shifts⟧</translation>
        </message>
        <message>
            <source>Count</source>
            <extracomment>Button: work out the differences of what was counted.</extracomment>
            <translation>⟦Count⟧</translation>
        </message>
        <message>
            <source>Close Shift</source>
            <translation>⟦Close Shift⟧</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>⟦Print⟧</translation>
        </message>
        <message>
            <source>Loading</source>
            <translation>⟦Loading⟧</translation>
        </message>
        <message>
            <source>No shift is open. The first sale opens one.</source>
            <translation>⟦No shift is open. The first sale opens one.⟧</translation>
        </message>
        <message>
            <source>Cash counted (AED)</source>
            <translation>⟦Cash counted (AED)⟧</translation>
        </message>
        <message>
            <source>Or count by note and coin (how many of each):</source>
            <extracomment>Above the fields where the cash is counted note by note and coin by coin.</extracomment>
            <translation>⟦Or count by note and coin (how many of each):⟧</translation>
        </message>
        <message>
            <source>Card counted (AED)</source>
            <translation>⟦Card counted (AED)⟧</translation>
        </message>
        <message>
            <source>%1 counted (AED)</source>
            <extracomment>A delivery company's field at the close: what it owes, as counted.</extracomment>
            <translation>⟦%1 counted (AED)⟧</translation>
        </message>
        <message>
            <source>Reason for the difference</source>
            <extracomment>Why the counted amount differs from the expected one.</extracomment>
            <translation>⟦Reason for the difference⟧</translation>
        </message>
        <message>
            <source>Orders are waiting</source>
            <extracomment>Title of the question asked at the close while orders have not reached the backend.</extracomment>
            <translation>⟦Orders are waiting⟧</translation>
        </message>
        <message>
            <source>Close the shift anyway?</source>
            <translation>⟦Close the shift anyway?⟧</translation>
        </message>
        <message>
            <source>Your password</source>
            <extracomment>The field of the cashier's password that closes the shift.</extracomment>
            <translation>⟦Your password⟧</translation>
        </message>
    </context>
    <context>
        <name>ClosedShiftListModel</name>
        <message>
            <source>%1, %2</source>
            <extracomment>When and by whom a shift was closed: "2027-01-04 22:10, cashier1".</extracomment>
            <translation>⟦%1, %2⟧</translation>
        </message>
        <message>
            <source>Net %1 AED</source>
            <translation>⟦Net %1 AED⟧</translation>
        </message>
        <message>
            <source>Cash difference %1</source>
            <translation>⟦Cash difference %1⟧</translation>
        </message>
    </context>
    <context>
        <name>ClosedShiftsPageView</name>
        <message>
            <source>Closed Shifts</source>
            <translation>⟦Closed Shifts⟧</translation>
        </message>
        <message>
            <source>Loading</source>
            <translation>⟦Loading⟧</translation>
        </message>
        <message>
            <source>No shift has been closed yet</source>
            <translation>⟦No shift has been closed yet⟧</translation>
        </message>
    </context>
    <context>
        <name>CreateCustomerView</name>
        <message>
            <source>Create Customer</source>
            <translation>⟦Create Customer⟧</translation>
        </message>
        <message>
            <source>Mobile No.</source>
            <translation>⟦Mobile No.⟧</translation>
        </message>
        <message>
            <source>Customer Name</source>
            <translation>⟦Customer Name⟧</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>⟦Address⟧</translation>
        </message>
        <message>
            <source>Land Mark</source>
            <extracomment>A landmark near the customer's address that helps the driver.</extracomment>
            <translation>⟦Land Mark⟧</translation>
        </message>
        <message>
            <source>Add</source>
            <extracomment>Button that adds the customer (a verb).</extracomment>
            <translation>⟦Add⟧</translation>
        </message>
    </context>
    <context>
        <name>CreateDriverView</name>
        <message>
            <source>Create Driver</source>
            <translation>⟦Create Driver⟧</translation>
        </message>
        <message>
            <source>Mobile No.</source>
            <translation>⟦Mobile No.⟧</translation>
        </message>
        <message>
            <source>Driver Name</source>
            <translation>⟦Driver Name⟧</translation>
        </message>
        <message>
            <source>Delivery Company</source>
            <translation>⟦Delivery Company⟧</translation>
        </message>
        <message>
            <source>No Company found</source>
            <translation>⟦No Company found⟧</translation>
        </message>
        <message>
            <source>Please Wait</source>
            <translation>⟦Please Wait⟧</translation>
        </message>
        <message>
            <source>Add</source>
            <extracomment>Button that adds the driver (a verb).</extracomment>
            <translation>⟦Add⟧</translation>
        </message>
    </context>
    <context>
        <name>CustomerDisplay</name>
        <message>
            <source>Welcome</source>
            <extracomment>Customer display, while nobody is served, under the outlet's name.</extracomment>
            <translation>⟦Welcome⟧</translation>
        </message>
        <message>
            <source>Subtotal</source>
            <translation>⟦Subtotal⟧</translation>
        </message>
        <message>
            <source>VAT</source>
            <translation>⟦VAT⟧</translation>
        </message>
        <message>
            <source>Discount</source>
            <translation>⟦Discount⟧</translation>
        </message>
        <message>
            <source>Total</source>
            <translation>⟦Total⟧</translation>
        </message>
        <message>
            <source>Amount due</source>
            <extracomment>Customer display, during payment: the amount the customer pays.</extracomment>
            <translation>⟦Amount due⟧</translation>
        </message>
        <message>
            <source>Cash given</source>
            <extracomment>Customer display, during payment: the cash the customer gave.</extracomment>
            <translation>⟦Cash given⟧</translation>
        </message>
        <message>
            <source>Change</source>
            <extracomment>Customer display, during payment: the change handed back.</extracomment>
            <translation>⟦Change⟧</translation>
        </message>
        <message>
            <source>%1 ×</source>
            <extracomment>Customer display: a line's quantity (%1), as "2 ×".</extracomment>
            <translation>⟦%1 ×⟧</translation>
        </message>
        <message>
            <source>Thank you!</source>
            <extracomment>Customer display, for a few seconds after the order is placed.</extracomment>
            <translation>⟦Thank you!⟧</translation>
        </message>
    </context>
    <context>
        <name>CustomerDisplayView</name>
        <message>
            <source>Tarvik POS: customer display</source>
            <extracomment>Title of the customer display's window (seen only when it is not full screen).</extracomment>
            <translation>⟦Tarvik POS: customer display⟧</translation>
        </message>
    </context>
    <context>
        <name>CustomerModel</name>
        <message>
            <source>Customer data added</source>
            <translation>⟦Customer data added⟧</translation>
        </message>
    </context>
    <context>
        <name>CustomerSection</name>
        <message>
            <source>Contact No:</source>
            <translation>⟦Contact No:⟧</translation>
        </message>
        <message>
            <source>Driver No:</source>
            <translation>⟦Driver No:⟧</translation>
        </message>
    </context>
    <context>
        <name>DeliveryCompanyModel</name>
        <message>
            <source>Driver data added</source>
            <translation>⟦Driver data added⟧</translation>
        </message>
    </context>
    <context>
        <name>DynamicDropdown</name>
        <message>
            <source>Delivery Company</source>
            <translation>⟦Delivery Company⟧</translation>
        </message>
        <message>
            <source>Please select delivery company</source>
            <translation>⟦Please select delivery company⟧</translation>
        </message>
    </context>
    <context>
        <name>FailPage</name>
        <message>
            <source>Something went wrong</source>
            <translation>⟦Something went wrong⟧</translation>
        </message>
        <message>
            <source>Please try again</source>
            <translation>⟦Please try again⟧</translation>
        </message>
        <message>
            <source>Try again</source>
            <translation>⟦Try again⟧</translation>
        </message>
    </context>
    <context>
        <name>InvoicePage</name>
        <message>
            <source>Invoice No. %1</source>
            <translation>⟦Invoice No. %1⟧</translation>
        </message>
        <message>
            <source>Ticket No. %1</source>
            <translation>⟦Ticket No. %1⟧</translation>
        </message>
        <message>
            <source>Invoice date: %1</source>
            <translation>⟦Invoice date: %1⟧</translation>
        </message>
        <message>
            <source>Delivery Status: %1</source>
            <translation>⟦Delivery Status: %1⟧</translation>
        </message>
        <message>
            <source>Receipts not printed: %1</source>
            <translation>⟦Receipts not printed: %1⟧</translation>
        </message>
    </context>
    <context>
        <name>InvoicePageView</name>
        <message>
            <source>Invoice</source>
            <translation>⟦Invoice⟧</translation>
        </message>
        <message>
            <source>print</source>
            <extracomment>Button that prints the receipt (a verb).</extracomment>
            <translation>⟦print⟧</translation>
        </message>
        <message>
            <source>Details</source>
            <extracomment>Heading of the order's figures on the invoice.</extracomment>
            <translation>⟦Details⟧</translation>
        </message>
        <message>
            <source>Item</source>
            <translation>⟦Item⟧</translation>
        </message>
        <message>
            <source>Quantity</source>
            <translation>⟦Quantity⟧</translation>
        </message>
        <message>
            <source>Subtotal</source>
            <translation>⟦Subtotal⟧</translation>
        </message>
        <message>
            <source>VAT Amount</source>
            <translation>⟦VAT Amount⟧</translation>
        </message>
        <message>
            <source>Total</source>
            <translation>⟦Total⟧</translation>
        </message>
        <message>
            <source>S/No.</source>
            <extracomment>Tooltip of the "#" column: the line's serial number.</extracomment>
            <translation>⟦S/No.⟧</translation>
        </message>
        <message>
            <source>Subtotal:</source>
            <translation>⟦Subtotal:⟧</translation>
        </message>
        <message>
            <source>VAT:</source>
            <translation>⟦VAT:⟧</translation>
        </message>
        <message>
            <source>Discount:</source>
            <translation>⟦Discount:⟧</translation>
        </message>
        <message>
            <source>Total:</source>
            <translation>⟦Total:⟧</translation>
        </message>
        <message>
            <source>Print Again</source>
            <translation>⟦Print Again⟧</translation>
        </message>
        <message>
            <source>Dismiss</source>
            <extracomment>Drops the receipts that did not print, unprinted.</extracomment>
            <translation>⟦Dismiss⟧</translation>
        </message>
    </context>
    <context>
        <name>KitchenTickets</name>
        <message>
            <source>Kitchen printer: out of paper</source>
            <translation>⟦Kitchen printer: out of paper⟧</translation>
        </message>
        <message>
            <source>Kitchen printer: cover open</source>
            <translation>⟦Kitchen printer: cover open⟧</translation>
        </message>
        <message>
            <source>Kitchen printer: offline</source>
            <translation>⟦Kitchen printer: offline⟧</translation>
        </message>
        <message>
            <source>Kitchen printer: not reachable</source>
            <translation>⟦Kitchen printer: not reachable⟧</translation>
        </message>
        <message>
            <source>Kitchen printer: no such print queue</source>
            <translation>⟦Kitchen printer: no such print queue⟧</translation>
        </message>
        <message>
            <source>Kitchen printer: kitchenPrinter "%1" cannot be read; no kitchen tickets</source>
            <translation>⟦Kitchen printer: kitchenPrinter "%1" cannot be read; no kitchen tickets⟧</translation>
        </message>
        <message>
            <source>Kitchen printer: kitchenGroups names no product group "%1"</source>
            <translation>⟦Kitchen printer: kitchenGroups names no product group "%1"⟧</translation>
        </message>
    </context>
    <context>
        <name>MyApp</name>
        <message>
            <source>Tarvik</source>
            <extracomment>The window title: the product's name.</extracomment>
            <translation>⟦Tarvik⟧</translation>
        </message>
    </context>
    <context>
        <name>OfflineModel</name>
        <message>
            <source>Please check internet connection</source>
            <translation>⟦Please check internet connection⟧</translation>
        </message>
        <message>
            <source>POS session is closed</source>
            <translation>⟦POS session is closed⟧</translation>
        </message>
    </context>
    <context>
        <name>OpenShiftPage</name>
        <message>
            <source>Shift %1 opened with a float of %2 AED</source>
            <translation>⟦Shift %1 opened with a float of %2 AED⟧</translation>
        </message>
    </context>
    <context>
        <name>OpenShiftPageView</name>
        <message>
            <source>Open Shift</source>
            <translation>⟦Open Shift⟧</translation>
        </message>
        <message>
            <source>Opening float (AED)</source>
            <extracomment>The cash counted into the drawer when the shift opens.</extracomment>
            <translation>⟦Opening float (AED)⟧</translation>
        </message>
    </context>
    <context>
        <name>OrderCard</name>
        <message>
            <source>View</source>
            <extracomment>Accessible name of the eye button that opens the order's invoice (a verb).</extracomment>
            <translation>⟦View⟧</translation>
        </message>
    </context>
    <context>
        <name>OrderListModel</name>
        <message>
            <source>Date:- %1</source>
            <translation>⟦Date:- %1⟧</translation>
        </message>
        <message>
            <source>Status:- %1</source>
            <translation>⟦Status:- %1⟧</translation>
        </message>
        <message>
            <source>Delivery Status:- %1</source>
            <translation>⟦Delivery Status:- %1⟧</translation>
        </message>
    </context>
    <context>
        <name>OrderModel</name>
        <message>
            <source>Order Created Successfully</source>
            <translation>⟦Order Created Successfully⟧</translation>
        </message>
        <message>
            <source>No Pos session found</source>
            <translation>⟦No Pos session found⟧</translation>
        </message>
        <message>
            <source>Order Creation fail</source>
            <translation>⟦Order Creation fail⟧</translation>
        </message>
        <message>
            <source>The cart could not be emptied: remove its lines before the next order</source>
            <translation>⟦The cart could not be emptied: remove its lines before the next order⟧</translation>
        </message>
        <message>
            <source>Order not placed: the disk is full</source>
            <translation>⟦Order not placed: the disk is full⟧</translation>
        </message>
        <message>
            <source>Order not placed: the local database is damaged</source>
            <translation>⟦Order not placed: the local database is damaged⟧</translation>
        </message>
        <message>
            <source>Order not placed: the device cannot save its data</source>
            <translation>⟦Order not placed: the device cannot save its data⟧</translation>
        </message>
        <message>
            <source>Please Check Your Internet Connectivity</source>
            <translation>⟦Please Check Your Internet Connectivity⟧</translation>
        </message>
        <message>
            <source>The backend's order address was not found</source>
            <translation>⟦The backend's order address was not found⟧</translation>
        </message>
        <message>
            <source>Order not placed: an amount or a price is not a number</source>
            <translation>⟦Order not placed: an amount or a price is not a number⟧</translation>
        </message>
        <message>
            <source>Order not placed: something went wrong on this till</source>
            <translation>⟦Order not placed: something went wrong on this till⟧</translation>
        </message>
    </context>
    <context>
        <name>OrderPageView</name>
        <message>
            <source>All Orders</source>
            <translation>⟦All Orders⟧</translation>
        </message>
        <message>
            <source>Loading</source>
            <translation>⟦Loading⟧</translation>
        </message>
        <message>
            <source>No Order Found</source>
            <translation>⟦No Order Found⟧</translation>
        </message>
        <message>
            <source>Refresh</source>
            <extracomment>Button that loads the orders again (a verb).</extracomment>
            <translation>⟦Refresh⟧</translation>
        </message>
    </context>
    <context>
        <name>OutletPageView</name>
        <message>
            <source>Outlets</source>
            <translation>⟦Outlets⟧</translation>
        </message>
        <message>
            <source>Loading</source>
            <translation>⟦Loading⟧</translation>
        </message>
        <message>
            <source>Something went wrong please try after sometime</source>
            <translation>⟦Something went wrong please try after sometime⟧</translation>
        </message>
        <message>
            <source>No outlet found for you</source>
            <translation>⟦No outlet found for you⟧</translation>
        </message>
        <message>
            <source>Refresh</source>
            <extracomment>Button that loads the outlet list again (a verb).</extracomment>
            <translation>⟦Refresh⟧</translation>
        </message>
    </context>
    <context>
        <name>OutletRequest</name>
        <message>
            <source>Enter Valid Mobile No.</source>
            <translation>⟦Enter Valid Mobile No.⟧</translation>
        </message>
        <message>
            <source>Something went wrong</source>
            <translation>⟦Something went wrong⟧</translation>
        </message>
    </context>
    <context>
        <name>POSPage</name>
        <message>
            <source>Checking connection</source>
            <translation>⟦Checking connection⟧</translation>
        </message>
        <message>
            <source>Online</source>
            <translation>⟦Online⟧</translation>
        </message>
        <message>
            <source>Offline</source>
            <translation>⟦Offline⟧</translation>
        </message>
        <message>
            <source> · 1 order waiting</source>
            <translation>⟦ · 1 order waiting⟧</translation>
        </message>
        <message>
            <source> · %1 orders waiting</source>
            <translation>⟦ · %1 orders waiting⟧</translation>
        </message>
        <message>
            <source>Backend unreachable</source>
            <translation>⟦Backend unreachable⟧</translation>
        </message>
        <message>
            <source>1 order refused</source>
            <translation>⟦1 order refused⟧</translation>
        </message>
        <message>
            <source>%1 orders refused</source>
            <translation>⟦%1 orders refused⟧</translation>
        </message>
    </context>
    <context>
        <name>POSPageView</name>
        <message>
            <source>Open side panel</source>
            <translation>⟦Open side panel⟧</translation>
        </message>
        <message>
            <source>TARVIK</source>
            <extracomment>Title of the selling screen: the product's name in capitals, usually kept as written.</extracomment>
            <translation>⟦TARVIK⟧</translation>
        </message>
        <message>
            <source>Loading products</source>
            <translation>⟦Loading products⟧</translation>
        </message>
        <message>
            <source>No Products</source>
            <translation>⟦No Products⟧</translation>
        </message>
        <message>
            <source>No matching products</source>
            <translation>⟦No matching products⟧</translation>
        </message>
        <message>
            <source>Open navigation menu</source>
            <extracomment>The floating button that opens the cart panel.</extracomment>
            <translation>⟦Open navigation menu⟧</translation>
        </message>
        <message>
            <source>Cart lines %1</source>
            <extracomment>Accessible name of the cart button's badge; %1 is the number of lines.</extracomment>
            <translation>⟦Cart lines %1⟧</translation>
        </message>
        <message>
            <source>Completed</source>
            <extracomment>Button that opens the list of completed orders.</extracomment>
            <translation>⟦Completed⟧</translation>
        </message>
        <message>
            <source>See All Products</source>
            <translation>⟦See All Products⟧</translation>
        </message>
        <message>
            <source>Loading groups</source>
            <translation>⟦Loading groups⟧</translation>
        </message>
        <message>
            <source>No Groups</source>
            <translation>⟦No Groups⟧</translation>
        </message>
        <message>
            <source>Are You Sure ?</source>
            <translation>⟦Are You Sure ?⟧</translation>
        </message>
        <message>
            <source>All data will be removed permanently.</source>
            <translation>⟦All data will be removed permanently.⟧</translation>
        </message>
    </context>
    <context>
        <name>PinLock</name>
        <message>
            <source>Hey %1,</source>
            <extracomment>Greeting of the cashier whose password unlocks the till; %1 is the user name.</extracomment>
            <translation>⟦Hey %1,⟧</translation>
        </message>
        <message>
            <source>%1 s</source>
            <translation>⟦%1 s⟧</translation>
        </message>
        <message>
            <source>%1 min %2 s</source>
            <translation>⟦%1 min %2 s⟧</translation>
        </message>
        <message>
            <source>Too many wrong passwords. Try again in %1</source>
            <translation>⟦Too many wrong passwords. Try again in %1⟧</translation>
        </message>
        <message>
            <source>Please Enter Valid Password</source>
            <translation>⟦Please Enter Valid Password⟧</translation>
        </message>
    </context>
    <context>
        <name>PinLockView</name>
        <message>
            <source>Logout</source>
            <translation>⟦Logout⟧</translation>
        </message>
        <message>
            <source>Welcome Back Please Enter Your Last Password</source>
            <translation>⟦Welcome Back Please Enter Your Last Password⟧</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>⟦Password⟧</translation>
        </message>
        <message>
            <source>Please Enter Valid Password</source>
            <translation>⟦Please Enter Valid Password⟧</translation>
        </message>
        <message>
            <source>Login</source>
            <translation>⟦Login⟧</translation>
        </message>
    </context>
    <context>
        <name>Portrait</name>
        <message>
            <source>Name: %1</source>
            <translation>⟦Name: %1⟧</translation>
        </message>
        <message>
            <source>Update Customer</source>
            <translation>⟦Update Customer⟧</translation>
        </message>
        <message>
            <source>Add Customer</source>
            <translation>⟦Add Customer⟧</translation>
        </message>
        <message>
            <source>Update Delivery</source>
            <translation>⟦Update Delivery⟧</translation>
        </message>
        <message>
            <source>Add Delivery</source>
            <translation>⟦Add Delivery⟧</translation>
        </message>
        <message>
            <source>Validate And Pay %1</source>
            <extracomment>The pay button; %1 is the amount due with its currency, as "26.50 AED".</extracomment>
            <translation>⟦Validate And Pay %1⟧</translation>
        </message>
        <message>
            <source>Discount %</source>
            <extracomment>Kinds of discount: a percentage of the total, or an amount in dirhams.</extracomment>
            <translation>⟦Discount %⟧</translation>
        </message>
        <message>
            <source>Discount AED</source>
            <translation>⟦Discount AED⟧</translation>
        </message>
        <message>
            <source>Address: %1
 Landmark: %2</source>
            <translation>⟦Address: %1
 Landmark: %2⟧</translation>
        </message>
        <message>
            <source>No answer from the backend: the order may not have been placed</source>
            <translation>⟦No answer from the backend: the order may not have been placed⟧</translation>
        </message>
        <message>
            <source>The discount must be between 0 and 100 %</source>
            <translation>⟦The discount must be between 0 and 100 %⟧</translation>
        </message>
        <message>
            <source>The discount must be between 0 and the subtotal</source>
            <translation>⟦The discount must be between 0 and the subtotal⟧</translation>
        </message>
    </context>
    <context>
        <name>PortraitView</name>
        <message>
            <source>Back</source>
            <extracomment>Button that returns to the selling screen, keeping the cart.</extracomment>
            <translation>⟦Back⟧</translation>
        </message>
        <message>
            <source>cancel</source>
            <extracomment>Button that cancels the payment and returns to the selling screen.</extracomment>
            <translation>⟦cancel⟧</translation>
        </message>
        <message>
            <source>Validate And Pay</source>
            <translation>⟦Validate And Pay⟧</translation>
        </message>
        <message>
            <source>Payment Details</source>
            <translation>⟦Payment Details⟧</translation>
        </message>
        <message>
            <source>Amount To be paid </source>
            <extracomment>Label above the amount due; the trailing space is part of the text.</extracomment>
            <translation>⟦Amount To be paid ⟧</translation>
        </message>
        <message>
            <source>Subtotal: </source>
            <extracomment>Figure labels of the payment details; each ends with a space before the amount.</extracomment>
            <translation>⟦Subtotal: ⟧</translation>
        </message>
        <message>
            <source>Discount: </source>
            <translation>⟦Discount: ⟧</translation>
        </message>
        <message>
            <source>Total tax: </source>
            <translation>⟦Total tax: ⟧</translation>
        </message>
        <message>
            <source>Change remaining: </source>
            <translation>⟦Change remaining: ⟧</translation>
        </message>
        <message>
            <source>Select payment type</source>
            <translation>⟦Select payment type⟧</translation>
        </message>
        <message>
            <source>Cash</source>
            <extracomment>Payment types: only the shown names change; the order keeps its English words.</extracomment>
            <translation>⟦Cash⟧</translation>
        </message>
        <message>
            <source>Card</source>
            <translation>⟦Card⟧</translation>
        </message>
        <message>
            <source>Cash &amp; card</source>
            <translation>⟦Cash &amp; card⟧</translation>
        </message>
        <message>
            <source>Delivery company</source>
            <translation>⟦Delivery company⟧</translation>
        </message>
        <message>
            <source>Dine in</source>
            <extracomment>Order types: eat at the restaurant, delivered, or taken away.</extracomment>
            <translation>⟦Dine in⟧</translation>
        </message>
        <message>
            <source>Delivery</source>
            <translation>⟦Delivery⟧</translation>
        </message>
        <message>
            <source>Take away</source>
            <translation>⟦Take away⟧</translation>
        </message>
        <message>
            <source>Discount:</source>
            <translation>⟦Discount:⟧</translation>
        </message>
        <message>
            <source>Distype Type</source>
            <extracomment>Label of the discount kind selector (percentage or amount).</extracomment>
            <translation>⟦Distype Type⟧</translation>
        </message>
        <message>
            <source>Cash:</source>
            <translation>⟦Cash:⟧</translation>
        </message>
        <message>
            <source>Card:</source>
            <translation>⟦Card:⟧</translation>
        </message>
        <message>
            <source>Card No.:</source>
            <translation>⟦Card No.:⟧</translation>
        </message>
        <message>
            <source>Please enter card no</source>
            <translation>⟦Please enter card no⟧</translation>
        </message>
        <message>
            <source>Card Type</source>
            <translation>⟦Card Type⟧</translation>
        </message>
        <message>
            <source>Loading</source>
            <translation>⟦Loading⟧</translation>
        </message>
        <message>
            <source>error</source>
            <extracomment>Shown when the delivery companies could not be loaded.</extracomment>
            <translation>⟦error⟧</translation>
        </message>
        <message>
            <source>No Delivery Company found</source>
            <translation>⟦No Delivery Company found⟧</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>⟦Retry⟧</translation>
        </message>
        <message>
            <source>Queue Order</source>
            <translation>⟦Queue Order⟧</translation>
        </message>
        <message>
            <source>Not placed: sell again</source>
            <extracomment>For an order without an answer: the cashier knows it was not placed and sells the cart again.</extracomment>
            <translation>⟦Not placed: sell again⟧</translation>
        </message>
    </context>
    <context>
        <name>PosMenuButton</name>
        <message>
            <source>Menu</source>
            <extracomment>Accessible name of the title bar's menu button (three dots).</extracomment>
            <translation>⟦Menu⟧</translation>
        </message>
        <message>
            <source>Logout</source>
            <translation>⟦Logout⟧</translation>
        </message>
        <message>
            <source>Update Products</source>
            <translation>⟦Update Products⟧</translation>
        </message>
        <message>
            <source>Sync Orders</source>
            <translation>⟦Sync Orders⟧</translation>
        </message>
        <message>
            <source>Remove All Orders</source>
            <translation>⟦Remove All Orders⟧</translation>
        </message>
    </context>
    <context>
        <name>PreferenceStore</name>
        <message>
            <source>The saved settings could not be read and were set aside</source>
            <translation>⟦The saved settings could not be read and were set aside⟧</translation>
        </message>
    </context>
    <context>
        <name>ProceedOrderView</name>
        <message>
            <source>TARVIK</source>
            <extracomment>Title of the payment screen: the product's name in capitals, usually kept as written.</extracomment>
            <translation>⟦TARVIK⟧</translation>
        </message>
        <message>
            <source>Sell this order again?</source>
            <translation>⟦Sell this order again?⟧</translation>
        </message>
        <message>
            <source>If the backend has this order already, selling it again makes it twice. Do this only when you know it was not placed.</source>
            <translation>⟦If the backend has this order already, selling it again makes it twice. Do this only when you know it was not placed.⟧</translation>
        </message>
    </context>
    <context>
        <name>ProductGrid</name>
        <message>
            <source>Products</source>
            <translation>⟦Products⟧</translation>
        </message>
    </context>
    <context>
        <name>QGuiApplication</name>
        <message>
            <source>QT_LAYOUT_DIRECTION</source>
            <extracomment>Layout direction of the language: "LTR" (left to right) or "RTL" (right to left). Not a text on screen.</extracomment>
            <translation>LTR</translation>
        </message>
    </context>
    <context>
        <name>QPlatformTheme</name>
        <message>
            <source>OK</source>
            <extracomment>Button of a confirmation dialog.</extracomment>
            <translation>⟦OK⟧</translation>
        </message>
        <message>
            <source>Cancel</source>
            <extracomment>Button of a confirmation dialog.</extracomment>
            <translation>⟦Cancel⟧</translation>
        </message>
    </context>
    <context>
        <name>ReceiptData</name>
        <message>
            <source>POS Invoice</source>
            <translation>⟦POS Invoice⟧</translation>
        </message>
        <message>
            <source>Inv.:</source>
            <translation>⟦Inv.:⟧</translation>
        </message>
        <message>
            <source>Date:</source>
            <translation>⟦Date:⟧</translation>
        </message>
        <message>
            <source>Tr. mode:</source>
            <translation>⟦Tr. mode:⟧</translation>
        </message>
        <message>
            <source>item</source>
            <translation>⟦item⟧</translation>
        </message>
        <message>
            <source>qty</source>
            <translation>⟦qty⟧</translation>
        </message>
        <message>
            <source>total(AED)</source>
            <translation>⟦total(AED)⟧</translation>
        </message>
        <message>
            <source>Subtotal:</source>
            <translation>⟦Subtotal:⟧</translation>
        </message>
        <message>
            <source>VAT :</source>
            <translation>⟦VAT :⟧</translation>
        </message>
        <message>
            <source>Net total:</source>
            <translation>⟦Net total:⟧</translation>
        </message>
        <message>
            <source>Total items:</source>
            <translation>⟦Total items:⟧</translation>
        </message>
        <message>
            <source>thank you</source>
            <translation>⟦thank you⟧</translation>
        </message>
        <message>
            <source>Cash</source>
            <translation>⟦Cash⟧</translation>
        </message>
        <message>
            <source>Card</source>
            <translation>⟦Card⟧</translation>
        </message>
        <message>
            <source>Cash &amp; card</source>
            <translation>⟦Cash &amp; card⟧</translation>
        </message>
        <message>
            <source>Delivery company</source>
            <translation>⟦Delivery company⟧</translation>
        </message>
        <message>
            <source>Receipt:</source>
            <translation>⟦Receipt:⟧</translation>
        </message>
        <message>
            <source>Discount @ %1%:</source>
            <translation>⟦Discount @ %1%:⟧</translation>
        </message>
        <message>
            <source>Discount:</source>
            <translation>⟦Discount:⟧</translation>
        </message>
    </context>
    <context>
        <name>ReceiptPrinting</name>
        <message>
            <source>Receipt printer: out of paper</source>
            <translation>⟦Receipt printer: out of paper⟧</translation>
        </message>
        <message>
            <source>Receipt printer: cover open</source>
            <translation>⟦Receipt printer: cover open⟧</translation>
        </message>
        <message>
            <source>Receipt printer: offline</source>
            <translation>⟦Receipt printer: offline⟧</translation>
        </message>
        <message>
            <source>Receipt printer: not reachable</source>
            <translation>⟦Receipt printer: not reachable⟧</translation>
        </message>
        <message>
            <source>Receipt printer: the print server has no queue %1 (receiptPrinter)</source>
            <translation>⟦Receipt printer: the print server has no queue %1 (receiptPrinter)⟧</translation>
        </message>
        <message>
            <source>Receipt printer: the print server cannot be reached (receiptPrinter)</source>
            <translation>⟦Receipt printer: the print server cannot be reached (receiptPrinter)⟧</translation>
        </message>
        <message>
            <source>Receipt printer: no such print queue</source>
            <translation>⟦Receipt printer: no such print queue⟧</translation>
        </message>
    </context>
    <context>
        <name>RefusedOrderListModel</name>
        <message>
            <source>Queued %1</source>
            <translation>⟦Queued %1⟧</translation>
        </message>
        <message>
            <source>Refused with status %1</source>
            <translation>⟦Refused with status %1⟧</translation>
        </message>
        <message>
            <source>The order's document is missing</source>
            <translation>⟦The order's document is missing⟧</translation>
        </message>
        <message>
            <source>The order's document cannot be read</source>
            <translation>⟦The order's document cannot be read⟧</translation>
        </message>
        <message>
            <source>%1 × %2</source>
            <extracomment>A line of a refused order: its quantity, then the product's name.</extracomment>
            <translation>⟦%1 × %2⟧</translation>
        </message>
        <message>
            <source>   %1</source>
            <extracomment>The line's amount after the product's name; %1 is the amount with its currency, as "25.00 AED".</extracomment>
            <translation>⟦   %1⟧</translation>
        </message>
        <message>
            <source>Total: %1</source>
            <extracomment>%1 is the amount with its currency, as "25.00 AED".</extracomment>
            <translation>⟦Total: %1⟧</translation>
        </message>
    </context>
    <context>
        <name>RefusedOrdersPageView</name>
        <message>
            <source>Refused Orders</source>
            <translation>⟦Refused Orders⟧</translation>
        </message>
        <message>
            <source>Loading</source>
            <translation>⟦Loading⟧</translation>
        </message>
        <message>
            <source>No Refused Orders</source>
            <translation>⟦No Refused Orders⟧</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>⟦Retry⟧</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>⟦Remove⟧</translation>
        </message>
        <message>
            <source>Are You Sure ?</source>
            <translation>⟦Are You Sure ?⟧</translation>
        </message>
        <message>
            <source>This order will be removed permanently.</source>
            <translation>⟦This order will be removed permanently.⟧</translation>
        </message>
    </context>
    <context>
        <name>ReportLayout</name>
        <message>
            <source>Dine in</source>
            <translation>⟦Dine in⟧</translation>
        </message>
        <message>
            <source>Delivery</source>
            <translation>⟦Delivery⟧</translation>
        </message>
        <message>
            <source>Take away</source>
            <translation>⟦Take away⟧</translation>
        </message>
        <message>
            <source>(none)</source>
            <translation>⟦(none)⟧</translation>
        </message>
        <message>
            <source>Till %1, shift %2</source>
            <translation>⟦Till %1, shift %2⟧</translation>
        </message>
        <message>
            <source>Opened %1 by %2</source>
            <translation>⟦Opened %1 by %2⟧</translation>
        </message>
        <message>
            <source>Float</source>
            <translation>⟦Float⟧</translation>
        </message>
        <message>
            <source>Float (opened by the first sale)</source>
            <translation>⟦Float (opened by the first sale)⟧</translation>
        </message>
        <message>
            <source>Orders</source>
            <translation>⟦Orders⟧</translation>
        </message>
        <message>
            <source>Gross</source>
            <translation>⟦Gross⟧</translation>
        </message>
        <message>
            <source>VAT</source>
            <translation>⟦VAT⟧</translation>
        </message>
        <message>
            <source>Discount</source>
            <translation>⟦Discount⟧</translation>
        </message>
        <message>
            <source>Net</source>
            <translation>⟦Net⟧</translation>
        </message>
        <message>
            <source>Pay types</source>
            <translation>⟦Pay types⟧</translation>
        </message>
        <message>
            <source>Cash</source>
            <translation>⟦Cash⟧</translation>
        </message>
        <message>
            <source>of which cash &amp; card</source>
            <translation>⟦of which cash &amp; card⟧</translation>
        </message>
        <message>
            <source>Card</source>
            <translation>⟦Card⟧</translation>
        </message>
        <message>
            <source>No pay type</source>
            <translation>⟦No pay type⟧</translation>
        </message>
        <message>
            <source>Order types</source>
            <translation>⟦Order types⟧</translation>
        </message>
        <message>
            <source>Orders by state</source>
            <translation>⟦Orders by state⟧</translation>
        </message>
        <message>
            <source>Placed</source>
            <translation>⟦Placed⟧</translation>
        </message>
        <message>
            <source>Sent from the queue</source>
            <translation>⟦Sent from the queue⟧</translation>
        </message>
        <message>
            <source>Waiting to be sent</source>
            <translation>⟦Waiting to be sent⟧</translation>
        </message>
        <message>
            <source>Set aside (refused)</source>
            <translation>⟦Set aside (refused)⟧</translation>
        </message>
        <message>
            <source>Removed</source>
            <translation>⟦Removed⟧</translation>
        </message>
        <message>
            <source>No answer yet (may be at the backend)</source>
            <translation>⟦No answer yet (may be at the backend)⟧</translation>
        </message>
        <message>
            <source>Drawer</source>
            <translation>⟦Drawer⟧</translation>
        </message>
        <message>
            <source>Cash from sales</source>
            <translation>⟦Cash from sales⟧</translation>
        </message>
        <message>
            <source>Cash in</source>
            <translation>⟦Cash in⟧</translation>
        </message>
        <message>
            <source>Cash out</source>
            <translation>⟦Cash out⟧</translation>
        </message>
        <message>
            <source>No sale</source>
            <translation>⟦No sale⟧</translation>
        </message>
        <message>
            <source>Cash expected in the drawer</source>
            <translation>⟦Cash expected in the drawer⟧</translation>
        </message>
        <message>
            <source>Expected</source>
            <translation>⟦Expected⟧</translation>
        </message>
        <message>
            <source>Counted</source>
            <translation>⟦Counted⟧</translation>
        </message>
        <message>
            <source>Difference</source>
            <translation>⟦Difference⟧</translation>
        </message>
        <message>
            <source>1 order waiting to be sent, %1 AED</source>
            <translation>⟦1 order waiting to be sent, %1 AED⟧</translation>
        </message>
        <message>
            <source>%1 orders waiting to be sent, %2 AED</source>
            <translation>⟦%1 orders waiting to be sent, %2 AED⟧</translation>
        </message>
        <message>
            <source>X report</source>
            <translation>⟦X report⟧</translation>
        </message>
        <message>
            <source>As at %1</source>
            <translation>⟦As at %1⟧</translation>
        </message>
        <message>
            <source>COPY</source>
            <translation>⟦COPY⟧</translation>
        </message>
        <message>
            <source>Closed %1 by %2</source>
            <translation>⟦Closed %1 by %2⟧</translation>
        </message>
        <message>
            <source>Count</source>
            <translation>⟦Count⟧</translation>
        </message>
        <message>
            <source>Reason: %1</source>
            <translation>⟦Reason: %1⟧</translation>
        </message>
        <message>
            <source>Orders waiting at the close</source>
            <translation>⟦Orders waiting at the close⟧</translation>
        </message>
        <message>
            <source>%1, sent since</source>
            <translation>⟦%1, sent since⟧</translation>
        </message>
        <message>
            <source>%1, removed since</source>
            <translation>⟦%1, removed since⟧</translation>
        </message>
        <message>
            <source>%1, set aside</source>
            <translation>⟦%1, set aside⟧</translation>
        </message>
        <message>
            <source>Z %1</source>
            <extracomment>The name of a close (Z report) by its number: "Z 0001".</extracomment>
            <translation>⟦Z %1⟧</translation>
        </message>
    </context>
    <context>
        <name>ReportView</name>
        <message>
            <source>Report</source>
            <extracomment>Accessible name of the list of a report's rows.</extracomment>
            <translation>⟦Report⟧</translation>
        </message>
    </context>
    <context>
        <name>ResponsePageView</name>
        <message>
            <source>Order Response</source>
            <translation>⟦Order Response⟧</translation>
        </message>
    </context>
    <context>
        <name>SearchField</name>
        <message>
            <source>Search products</source>
            <translation>⟦Search products⟧</translation>
        </message>
        <message>
            <source>Search products (%1)</source>
            <extracomment>%1 is the keyboard shortcut, as "Ctrl+F".</extracomment>
            <translation>⟦Search products (%1)⟧</translation>
        </message>
        <message>
            <source>Clear search</source>
            <translation>⟦Clear search⟧</translation>
        </message>
    </context>
    <context>
        <name>Shifts</name>
        <message>
            <source>A shift is open already: close it before opening another</source>
            <translation>⟦A shift is open already: close it before opening another⟧</translation>
        </message>
        <message>
            <source>Open a shift and count its float before the first sale</source>
            <translation>⟦Open a shift and count its float before the first sale⟧</translation>
        </message>
    </context>
    <context>
        <name>SplashScreenView</name>
        <message>
            <source>Tarvik</source>
            <extracomment>Accessible name of the start picture: the product's name, usually kept as written.</extracomment>
            <translation>⟦Tarvik⟧</translation>
        </message>
    </context>
    <context>
        <name>SuccessPage</name>
        <message>
            <source>Order Placed</source>
            <translation>⟦Order Placed⟧</translation>
        </message>
        <message>
            <source>Thank for order in tarvik</source>
            <translation>⟦Thank for order in tarvik⟧</translation>
        </message>
        <message>
            <source>Continue</source>
            <translation>⟦Continue⟧</translation>
        </message>
    </context>
    <context>
        <name>TabletView</name>
        <message>
            <source>Tarvik</source>
            <extracomment>Accessible name of the logo: the product's name, usually kept as written.</extracomment>
            <translation>⟦Tarvik⟧</translation>
        </message>
        <message>
            <source>Username</source>
            <translation>⟦Username⟧</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>⟦Password⟧</translation>
        </message>
        <message>
            <source>Show Password</source>
            <translation>⟦Show Password⟧</translation>
        </message>
        <message>
            <source>Hide Password</source>
            <translation>⟦Hide Password⟧</translation>
        </message>
        <message>
            <source>Login</source>
            <translation>⟦Login⟧</translation>
        </message>
        <message>
            <source>Logging in</source>
            <translation>⟦Logging in⟧</translation>
        </message>
        <message>
            <source>Powered by Ostrelund</source>
            <extracomment>Footer; "Ostrelund" is a company name, kept as written.</extracomment>
            <translation>⟦Powered by Ostrelund⟧</translation>
        </message>
    </context>
    <context>
        <name>TillInput</name>
        <message>
            <source>Enter an amount, such as 150.00</source>
            <translation>⟦Enter an amount, such as 150.00⟧</translation>
        </message>
        <message>
            <source>An amount cannot be negative</source>
            <translation>⟦An amount cannot be negative⟧</translation>
        </message>
        <message>
            <source>The amount is too large: at most %1</source>
            <translation>⟦The amount is too large: at most %1⟧</translation>
        </message>
        <message>
            <source>Enter an amount above 0.00</source>
            <translation>⟦Enter an amount above 0.00⟧</translation>
        </message>
        <message>
            <source>Enter a reason</source>
            <translation>⟦Enter a reason⟧</translation>
        </message>
        <message>
            <source>The reason is too long: at most 200 characters</source>
            <translation>⟦The reason is too long: at most 200 characters⟧</translation>
        </message>
    </context>
    <context>
        <name>TillMenu</name>
        <message>
            <source>No shift open</source>
            <translation>⟦No shift open⟧</translation>
        </message>
        <message>
            <source>Shift %1 since %2</source>
            <translation>⟦Shift %1 since %2⟧</translation>
        </message>
        <message>
            <source>Shift %1 since %2, %3</source>
            <translation>⟦Shift %1 since %2, %3⟧</translation>
        </message>
        <message>
            <source>Open Shift</source>
            <translation>⟦Open Shift⟧</translation>
        </message>
        <message>
            <source>Cash In</source>
            <translation>⟦Cash In⟧</translation>
        </message>
        <message>
            <source>Cash Out</source>
            <translation>⟦Cash Out⟧</translation>
        </message>
        <message>
            <source>X Report</source>
            <translation>⟦X Report⟧</translation>
        </message>
        <message>
            <source>Close Shift</source>
            <translation>⟦Close Shift⟧</translation>
        </message>
    </context>
    <context>
        <name>TillReports</name>
        <message>
            <source>This shift is closed already</source>
            <translation>⟦This shift is closed already⟧</translation>
        </message>
        <message>
            <source>The difference is more than %1: give a reason</source>
            <translation>⟦The difference is more than %1: give a reason⟧</translation>
        </message>
    </context>
    <context>
        <name>WorkProgress</name>
        <message>
            <source>Sending orders: %1 of %2 sent</source>
            <translation>⟦Sending orders: %1 of %2 sent⟧</translation>
        </message>
        <message>
            <source>Updating products</source>
            <translation>⟦Updating products⟧</translation>
        </message>
        <message>
            <source>Refreshing completed orders</source>
            <translation>⟦Refreshing completed orders⟧</translation>
        </message>
    </context>
    <context>
        <name>XReportPageView</name>
        <message>
            <source>X Report</source>
            <translation>⟦X Report⟧</translation>
        </message>
        <message>
            <source>Closed Shifts</source>
            <translation>⟦Closed Shifts⟧</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>⟦Print⟧</translation>
        </message>
        <message>
            <source>Loading</source>
            <translation>⟦Loading⟧</translation>
        </message>
        <message>
            <source>No shift is open. The first sale opens one.</source>
            <translation>⟦No shift is open. The first sale opens one.⟧</translation>
        </message>
    </context>
    <context>
        <name>ZReportPage</name>
        <message>
            <source>Z report</source>
            <translation>⟦Z report⟧</translation>
        </message>
    </context>
    <context>
        <name>ZReportPageView</name>
        <message>
            <source>Print</source>
            <translation>⟦Print⟧</translation>
        </message>
        <message>
            <source>Loading</source>
            <translation>⟦Loading⟧</translation>
        </message>
    </context>
    <context>
        <name>main</name>
        <message>
            <source>Tarvik POS cannot start: its data folder %1 cannot be written. Free some space on the disk, or have the folder made writable, then start it again.</source>
            <translation>⟦Tarvik POS cannot start: its data folder %1 cannot be written. Free some space on the disk, or have the folder made writable, then start it again.⟧</translation>
        </message>
        <message>
            <source>Tarvik POS is already running</source>
            <translation>⟦Tarvik POS is already running⟧</translation>
        </message>
    </context>
</TS>
