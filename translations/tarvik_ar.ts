<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>ApiPage</name>
    <message>
        <source>Invalid key</source>
        <translation>رمز غير صالح</translation>
    </message>
</context>
<context>
    <name>ApiPageView</name>
    <message>
        <source>Tarvik</source>
        <extracomment>Accessible name of the logo: the product&apos;s name, usually kept as written.</extracomment>
        <translation>Tarvik</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>رمز الشركة</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>تحقّق</translation>
    </message>
    <message>
        <source>Powered by morvane</source>
        <extracomment>Footer; &quot;morvane&quot; is a company name, kept as written.</extracomment>
        <translation>بدعم من morvane</translation>
    </message>
</context>
<context>
    <name>AppMenuButton</name>
    <message>
        <source>Menu</source>
        <extracomment>Accessible name of the title bar&apos;s menu button (three dots).</extracomment>
        <translation>القائمة</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>Sync Data</source>
        <translation>مزامنة البيانات</translation>
    </message>
    <message>
        <source>Open Drawer</source>
        <translation>فتح الدرج</translation>
    </message>
</context>
<context>
    <name>Auth</name>
    <message>
        <source>Please Check Internet Connection</source>
        <translation>يرجى التحقق من الاتصال بالإنترنت</translation>
    </message>
    <message>
        <source>Invalid credentials</source>
        <translation>بيانات الدخول غير صحيحة</translation>
    </message>
    <message>
        <source>Enter valid username</source>
        <translation>أدخل اسم مستخدم صالحًا</translation>
    </message>
    <message>
        <source>Enter valid password</source>
        <translation>أدخل كلمة مرور صالحة</translation>
    </message>
    <message>
        <source>User is logged in from another device</source>
        <translation>المستخدم مسجّل الدخول من جهاز آخر</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>حدث خطأ ما</translation>
    </message>
</context>
<context>
    <name>BackArrow</name>
    <message>
        <source>Back</source>
        <extracomment>Accessible name of the arrow that returns to the previous screen.</extracomment>
        <translation>رجوع</translation>
    </message>
</context>
<context>
    <name>Cart</name>
    <message>
        <source>Unknown code: %1</source>
        <translation>رمز غير معروف: %1</translation>
    </message>
    <message>
        <source>Cart Updated</source>
        <translation>تم تحديث السلة</translation>
    </message>
    <message>
        <source>New Product Added</source>
        <translation>تمت إضافة منتج جديد</translation>
    </message>
    <message>
        <source>This cart&apos;s order got no answer: settle it on the payment screen</source>
        <translation>لم يصل ردّ على طلب هذه السلة: عالجه في شاشة الدفع</translation>
    </message>
</context>
<context>
    <name>CartListModel</name>
    <message>
        <source>%1 X %2</source>
        <extracomment>A cart line&apos;s unit price times its count, as &quot;12.0 X 2&quot;.</extracomment>
        <translation>%1 × %2</translation>
    </message>
</context>
<context>
    <name>CartPage</name>
    <message>
        <source>X</source>
        <extracomment>Button that removes one unit of the line.</extracomment>
        <translation>×</translation>
    </message>
    <message>
        <source>Remove one %1</source>
        <extracomment>%1 is the product&apos;s name.</extracomment>
        <translation>إزالة وحدة واحدة من %1</translation>
    </message>
    <message>
        <source>No Product Selected</source>
        <translation>لم يتم اختيار أي منتج</translation>
    </message>
    <message>
        <source>Place Order</source>
        <translation>تقديم الطلب</translation>
    </message>
</context>
<context>
    <name>CartPanel</name>
    <message>
        <source>SubTotal: %1</source>
        <extracomment>%1 is the amount followed directly by its currency, as &quot;12.50AED&quot;.</extracomment>
        <translation>المجموع الفرعي: %1</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <extracomment>%1 is the amount with its currency, as &quot;12.50 AED&quot;.</extracomment>
        <translation>الإجمالي: %1</translation>
    </message>
    <message>
        <source>Please select atleast 1 product</source>
        <translation>يرجى اختيار منتج واحد على الأقل</translation>
    </message>
    <message>
        <source>AED</source>
        <extracomment>The currency after the subtotal&apos;s amount: in English directly after the digits (&quot;12.50AED&quot;); a translation may begin with a blank (&quot;12.50 AED&quot;).</extracomment>
        <translation> AED</translation>
    </message>
</context>
<context>
    <name>CashMovePage</name>
    <message>
        <source>Cash In</source>
        <translation>إيداع نقدي</translation>
    </message>
    <message>
        <source>Cash Out</source>
        <translation>سحب نقدي</translation>
    </message>
    <message>
        <source>Cash in: %1 AED</source>
        <translation>إيداع نقدي: %1 AED</translation>
    </message>
    <message>
        <source>Cash out: %1 AED</source>
        <translation>سحب نقدي: %1 AED</translation>
    </message>
</context>
<context>
    <name>CashMovePageView</name>
    <message>
        <source>Amount (AED)</source>
        <translation>المبلغ (AED)</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>السبب</translation>
    </message>
</context>
<context>
    <name>CloseShiftPage</name>
    <message>
        <source>%1: enter how many, such as 12</source>
        <translation>%1: أدخل العدد، مثل 12</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A count refused: the pay type counted, then why (&quot;Card: Enter an amount, such as 150.00&quot;).</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Close Shift</source>
        <translation>إغلاق الوردية</translation>
    </message>
    <message>
        <source>Cash</source>
        <translation>نقدًا</translation>
    </message>
    <message>
        <source>Card</source>
        <translation>بطاقة</translation>
    </message>
    <message>
        <source>%1 set aside (refused by the backend), %2 AED</source>
        <translation>%1 موضوعة جانبًا (رفضها الخادم)، %2 AED</translation>
    </message>
    <message>
        <source>%1 without an answer from the backend (it may have the order), %2 AED</source>
        <translation>%1 بلا رد من الخادم (قد يكون الطلب لديه)، %2 AED</translation>
    </message>
    <message>
        <source>The difference is more than %1: give a reason</source>
        <translation>الفرق أكبر من %1: اذكر السبب</translation>
    </message>
</context>
<context>
    <name>CloseShiftPageView</name>
    <message>
        <source>Closed Shifts</source>
        <translation>الورديات المغلقة</translation>
    </message>
    <message>
        <source>Count</source>
        <extracomment>Button: work out the differences of what was counted.</extracomment>
        <translation>عدّ</translation>
    </message>
    <message>
        <source>Close Shift</source>
        <translation>إغلاق الوردية</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>طباعة</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message>
        <source>No shift is open. The first sale opens one.</source>
        <translation>لا توجد وردية مفتوحة. أول عملية بيع تفتح واحدة.</translation>
    </message>
    <message>
        <source>Cash counted (AED)</source>
        <translation>النقد المعدود (AED)</translation>
    </message>
    <message>
        <source>Or count by note and coin (how many of each):</source>
        <extracomment>Above the fields where the cash is counted note by note and coin by coin.</extracomment>
        <translation>أو عدّ حسب الورقة والعملة المعدنية (كم من كل منها):</translation>
    </message>
    <message>
        <source>Card counted (AED)</source>
        <translation>البطاقات المعدودة (AED)</translation>
    </message>
    <message>
        <source>%1 counted (AED)</source>
        <extracomment>A delivery company&apos;s field at the close: what it owes, as counted.</extracomment>
        <translation>%1 المعدود (AED)</translation>
    </message>
    <message>
        <source>Reason for the difference</source>
        <extracomment>Why the counted amount differs from the expected one.</extracomment>
        <translation>سبب الفرق</translation>
    </message>
    <message>
        <source>Orders are waiting</source>
        <extracomment>Title of the question asked at the close while orders have not reached the backend.</extracomment>
        <translation>هناك طلبات بانتظار الإرسال</translation>
    </message>
    <message>
        <source>Close the shift anyway?</source>
        <translation>هل تريد إغلاق الوردية على أي حال؟</translation>
    </message>
    <message>
        <source>Your password</source>
        <extracomment>The field of the cashier&apos;s password that closes the shift.</extracomment>
        <translation>كلمة المرور الخاصة بك</translation>
    </message>
</context>
<context>
    <name>ClosedShiftListModel</name>
    <message>
        <source>%1, %2</source>
        <extracomment>When and by whom a shift was closed: &quot;2027-01-04 22:10, cashier1&quot;.</extracomment>
        <translation>%1، %2</translation>
    </message>
    <message>
        <source>Net %1 AED</source>
        <translation>الصافي %1 AED</translation>
    </message>
    <message>
        <source>Cash difference %1</source>
        <translation>فرق النقد %1</translation>
    </message>
</context>
<context>
    <name>ClosedShiftsPageView</name>
    <message>
        <source>Closed Shifts</source>
        <translation>الورديات المغلقة</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message>
        <source>No shift has been closed yet</source>
        <translation>لم تُغلق أي وردية بعد</translation>
    </message>
</context>
<context>
    <name>CreateCustomerView</name>
    <message>
        <source>Create Customer</source>
        <translation>إضافة عميل</translation>
    </message>
    <message>
        <source>Mobile No.</source>
        <translation>رقم الجوال</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>اسم العميل</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>العنوان</translation>
    </message>
    <message>
        <source>Land Mark</source>
        <extracomment>A landmark near the customer&apos;s address that helps the driver.</extracomment>
        <translation>معلم قريب</translation>
    </message>
    <message>
        <source>Add</source>
        <extracomment>Button that adds the customer (a verb).</extracomment>
        <translation>إضافة</translation>
    </message>
</context>
<context>
    <name>CreateDriverView</name>
    <message>
        <source>Create Driver</source>
        <translation>إضافة سائق</translation>
    </message>
    <message>
        <source>Mobile No.</source>
        <translation>رقم الجوال</translation>
    </message>
    <message>
        <source>Driver Name</source>
        <translation>اسم السائق</translation>
    </message>
    <message>
        <source>Delivery Company</source>
        <translation>شركة التوصيل</translation>
    </message>
    <message>
        <source>No Company found</source>
        <translation>لا توجد شركة</translation>
    </message>
    <message>
        <source>Please Wait</source>
        <translation>يرجى الانتظار</translation>
    </message>
    <message>
        <source>Add</source>
        <extracomment>Button that adds the driver (a verb).</extracomment>
        <translation>إضافة</translation>
    </message>
</context>
<context>
    <name>CustomerDisplay</name>
    <message>
        <source>Welcome</source>
        <extracomment>Customer display, while nobody is served, under the outlet&apos;s name.</extracomment>
        <translation>أهلًا بك</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>المجموع الفرعي</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>ضريبة القيمة المضافة</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>الخصم</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>Amount due</source>
        <extracomment>Customer display, during payment: the amount the customer pays.</extracomment>
        <translation>المبلغ المستحق</translation>
    </message>
    <message>
        <source>Cash given</source>
        <extracomment>Customer display, during payment: the cash the customer gave.</extracomment>
        <translation>النقد المدفوع</translation>
    </message>
    <message>
        <source>Change</source>
        <extracomment>Customer display, during payment: the change handed back.</extracomment>
        <translation>الباقي</translation>
    </message>
    <message>
        <source>%1 ×</source>
        <extracomment>Customer display: a line&apos;s quantity (%1), as &quot;2 ×&quot;.</extracomment>
        <translation>%1 ×</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <extracomment>Customer display, for a few seconds after the order is placed.</extracomment>
        <translation>شكرًا لك!</translation>
    </message>
</context>
<context>
    <name>CustomerDisplayView</name>
    <message>
        <source>Tarvik POS: customer display</source>
        <extracomment>Title of the customer display&apos;s window (seen only when it is not full screen).</extracomment>
        <translation>Tarvik POS: شاشة العميل</translation>
    </message>
</context>
<context>
    <name>CustomerModel</name>
    <message>
        <source>Customer data added</source>
        <translation>تمت إضافة بيانات العميل</translation>
    </message>
</context>
<context>
    <name>CustomerSection</name>
    <message>
        <source>Contact No:</source>
        <translation>رقم الاتصال:</translation>
    </message>
    <message>
        <source>Driver No:</source>
        <translation>رقم السائق:</translation>
    </message>
</context>
<context>
    <name>DeliveryCompanyModel</name>
    <message>
        <source>Driver data added</source>
        <translation>تمت إضافة بيانات السائق</translation>
    </message>
</context>
<context>
    <name>DynamicDropdown</name>
    <message>
        <source>Delivery Company</source>
        <translation>شركة التوصيل</translation>
    </message>
    <message>
        <source>Please select delivery company</source>
        <translation>يرجى اختيار شركة التوصيل</translation>
    </message>
</context>
<context>
    <name>FailPage</name>
    <message>
        <source>Something went wrong</source>
        <translation>حدث خطأ ما</translation>
    </message>
    <message>
        <source>Please try again</source>
        <translation>يرجى المحاولة مرة أخرى</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>InvoicePage</name>
    <message>
        <source>Invoice No. %1</source>
        <translation>رقم الفاتورة %1</translation>
    </message>
    <message>
        <source>Ticket No. %1</source>
        <translation>رقم التذكرة %1</translation>
    </message>
    <message>
        <source>Invoice date: %1</source>
        <translation>تاريخ الفاتورة: %1</translation>
    </message>
    <message>
        <source>Delivery Status: %1</source>
        <translation>حالة التوصيل: %1</translation>
    </message>
    <message>
        <source>Receipts not printed: %1</source>
        <translation>إيصالات لم تُطبع: %1</translation>
    </message>
</context>
<context>
    <name>InvoicePageView</name>
    <message>
        <source>Invoice</source>
        <translation>الفاتورة</translation>
    </message>
    <message>
        <source>print</source>
        <extracomment>Button that prints the receipt (a verb).</extracomment>
        <translation>طباعة</translation>
    </message>
    <message>
        <source>Details</source>
        <extracomment>Heading of the order&apos;s figures on the invoice.</extracomment>
        <translation>التفاصيل</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>الصنف</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>المجموع الفرعي</translation>
    </message>
    <message>
        <source>VAT Amount</source>
        <translation>مبلغ الضريبة</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>S/No.</source>
        <extracomment>Tooltip of the &quot;#&quot; column: the line&apos;s serial number.</extracomment>
        <translation>الرقم التسلسلي</translation>
    </message>
    <message>
        <source>Subtotal:</source>
        <translation>المجموع الفرعي:</translation>
    </message>
    <message>
        <source>VAT:</source>
        <translation>ضريبة القيمة المضافة:</translation>
    </message>
    <message>
        <source>Discount:</source>
        <translation>الخصم:</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>الإجمالي:</translation>
    </message>
    <message>
        <source>Print Again</source>
        <translation>إعادة الطباعة</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <extracomment>Drops the receipts that did not print, unprinted.</extracomment>
        <translation>تجاهل</translation>
    </message>
</context>
<context>
    <name>KitchenTickets</name>
    <message>
        <source>Kitchen printer: out of paper</source>
        <translation>طابعة المطبخ: نفد الورق</translation>
    </message>
    <message>
        <source>Kitchen printer: cover open</source>
        <translation>طابعة المطبخ: الغطاء مفتوح</translation>
    </message>
    <message>
        <source>Kitchen printer: offline</source>
        <translation>طابعة المطبخ: غير متصلة</translation>
    </message>
    <message>
        <source>Kitchen printer: not reachable</source>
        <translation>طابعة المطبخ: تعذّر الوصول إليها</translation>
    </message>
    <message>
        <source>Kitchen printer: no such print queue</source>
        <translation>طابعة المطبخ: قائمة انتظار الطباعة غير موجودة</translation>
    </message>
    <message>
        <source>Kitchen printer: kitchenPrinter &quot;%1&quot; cannot be read; no kitchen tickets</source>
        <translation>طابعة المطبخ: تعذّرت قراءة kitchenPrinter &quot;%1&quot;؛ لن تُطبع تذاكر المطبخ</translation>
    </message>
    <message>
        <source>Kitchen printer: kitchenGroups names no product group &quot;%1&quot;</source>
        <translation>طابعة المطبخ: لا توجد مجموعة منتجات باسم &quot;%1&quot; في kitchenGroups</translation>
    </message>
</context>
<context>
    <name>MyApp</name>
    <message>
        <source>Tarvik</source>
        <extracomment>The window title: the product&apos;s name.</extracomment>
        <translation>Tarvik</translation>
    </message>
</context>
<context>
    <name>OfflineModel</name>
    <message>
        <source>Please check internet connection</source>
        <translation>يرجى التحقق من الاتصال بالإنترنت</translation>
    </message>
    <message>
        <source>POS session is closed</source>
        <translation>جلسة نقطة البيع مغلقة</translation>
    </message>
</context>
<context>
    <name>OpenShiftPage</name>
    <message>
        <source>Shift %1 opened with a float of %2 AED</source>
        <translation>فُتحت الوردية %1 برصيد افتتاحي %2 AED</translation>
    </message>
</context>
<context>
    <name>OpenShiftPageView</name>
    <message>
        <source>Open Shift</source>
        <translation>فتح وردية</translation>
    </message>
    <message>
        <source>Opening float (AED)</source>
        <extracomment>The cash counted into the drawer when the shift opens.</extracomment>
        <translation>الرصيد الافتتاحي (AED)</translation>
    </message>
</context>
<context>
    <name>OrderCard</name>
    <message>
        <source>View</source>
        <extracomment>Accessible name of the eye button that opens the order&apos;s invoice (a verb).</extracomment>
        <translation>عرض</translation>
    </message>
</context>
<context>
    <name>OrderListModel</name>
    <message>
        <source>Date:- %1</source>
        <translation>التاريخ: %1</translation>
    </message>
    <message>
        <source>Status:- %1</source>
        <translation>الحالة: %1</translation>
    </message>
    <message>
        <source>Delivery Status:- %1</source>
        <translation>حالة التوصيل: %1</translation>
    </message>
</context>
<context>
    <name>OrderModel</name>
    <message>
        <source>Order Created Successfully</source>
        <translation>تم إنشاء الطلب بنجاح</translation>
    </message>
    <message>
        <source>No Pos session found</source>
        <translation>لا توجد جلسة نقطة بيع</translation>
    </message>
    <message>
        <source>Order Creation fail</source>
        <translation>تعذّر إنشاء الطلب</translation>
    </message>
    <message>
        <source>The cart could not be emptied: remove its lines before the next order</source>
        <translation>تعذّر إفراغ السلة: احذف بنودها قبل الطلب التالي</translation>
    </message>
    <message>
        <source>Order not placed: the disk is full</source>
        <translation>لم يُقدَّم الطلب: القرص ممتلئ</translation>
    </message>
    <message>
        <source>Order not placed: the local database is damaged</source>
        <translation>لم يُقدَّم الطلب: قاعدة البيانات المحلية تالفة</translation>
    </message>
    <message>
        <source>Order not placed: the device cannot save its data</source>
        <translation>لم يُقدَّم الطلب: يتعذّر على الجهاز حفظ بياناته</translation>
    </message>
    <message>
        <source>Please Check Your Internet Connectivity</source>
        <translation>يرجى التحقق من اتصالك بالإنترنت</translation>
    </message>
    <message>
        <source>The backend&apos;s order address was not found</source>
        <translation>لم يُعثر على عنوان الطلبات في الخادم</translation>
    </message>
    <message>
        <source>Order not placed: an amount or a price is not a number</source>
        <translation>لم يُقدَّم الطلب: أحد المبالغ أو الأسعار ليس رقمًا</translation>
    </message>
    <message>
        <source>Order not placed: something went wrong on this till</source>
        <translation>لم يُقدَّم الطلب: حدث خطأ في هذا الجهاز</translation>
    </message>
</context>
<context>
    <name>OrderPageView</name>
    <message>
        <source>All Orders</source>
        <translation>جميع الطلبات</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message>
        <source>No Order Found</source>
        <translation>لا توجد طلبات</translation>
    </message>
    <message>
        <source>Refresh</source>
        <extracomment>Button that loads the orders again (a verb).</extracomment>
        <translation>تحديث</translation>
    </message>
</context>
<context>
    <name>OutletPageView</name>
    <message>
        <source>Outlets</source>
        <translation>الفروع</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message>
        <source>Something went wrong please try after sometime</source>
        <translation>حدث خطأ ما، يرجى المحاولة بعد قليل</translation>
    </message>
    <message>
        <source>No outlet found for you</source>
        <translation>لا يوجد فرع مخصص لك</translation>
    </message>
    <message>
        <source>Refresh</source>
        <extracomment>Button that loads the outlet list again (a verb).</extracomment>
        <translation>تحديث</translation>
    </message>
</context>
<context>
    <name>OutletRequest</name>
    <message>
        <source>Enter Valid Mobile No.</source>
        <translation>أدخل رقم جوال صالحًا</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>حدث خطأ ما</translation>
    </message>
</context>
<context>
    <name>POSPage</name>
    <message>
        <source>Checking connection</source>
        <translation>جارٍ التحقق من الاتصال</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source> · 1 order waiting</source>
        <translation> · طلب واحد بانتظار الإرسال</translation>
    </message>
    <message>
        <source> · %1 orders waiting</source>
        <translation> · طلبات بانتظار الإرسال: %1</translation>
    </message>
    <message>
        <source>Backend unreachable</source>
        <translation>تعذّر الوصول إلى الخادم</translation>
    </message>
    <message>
        <source>1 order refused</source>
        <translation>طلب واحد مرفوض</translation>
    </message>
    <message>
        <source>%1 orders refused</source>
        <translation>%1 طلبات مرفوضة</translation>
    </message>
</context>
<context>
    <name>POSPageView</name>
    <message>
        <source>Open side panel</source>
        <translation>فتح اللوحة الجانبية</translation>
    </message>
    <message>
        <source>TARVIK</source>
        <extracomment>Title of the selling screen: the product&apos;s name in capitals, usually kept as written.</extracomment>
        <translation>TARVIK</translation>
    </message>
    <message>
        <source>Loading products</source>
        <translation>جارٍ تحميل المنتجات</translation>
    </message>
    <message>
        <source>No Products</source>
        <translation>لا توجد منتجات</translation>
    </message>
    <message>
        <source>No matching products</source>
        <translation>لا توجد منتجات مطابقة</translation>
    </message>
    <message>
        <source>Open navigation menu</source>
        <extracomment>The floating button that opens the cart panel.</extracomment>
        <translation>فتح قائمة التنقل</translation>
    </message>
    <message>
        <source>Cart lines %1</source>
        <extracomment>Accessible name of the cart button&apos;s badge; %1 is the number of lines.</extracomment>
        <translation>بنود السلة %1</translation>
    </message>
    <message>
        <source>Completed</source>
        <extracomment>Button that opens the list of completed orders.</extracomment>
        <translation>المكتملة</translation>
    </message>
    <message>
        <source>See All Products</source>
        <translation>عرض جميع المنتجات</translation>
    </message>
    <message>
        <source>Loading groups</source>
        <translation>جارٍ تحميل المجموعات</translation>
    </message>
    <message>
        <source>No Groups</source>
        <translation>لا توجد مجموعات</translation>
    </message>
    <message>
        <source>Are You Sure ?</source>
        <translation>هل أنت متأكد؟</translation>
    </message>
    <message>
        <source>All data will be removed permanently.</source>
        <translation>ستُحذف جميع البيانات نهائيًا.</translation>
    </message>
</context>
<context>
    <name>PinLock</name>
    <message>
        <source>Hey %1,</source>
        <extracomment>Greeting of the cashier whose password unlocks the till; %1 is the user name.</extracomment>
        <translation>مرحبًا %1،</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 ث</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 د %2 ث</translation>
    </message>
    <message>
        <source>Too many wrong passwords. Try again in %1</source>
        <translation>محاولات خاطئة كثيرة. حاول مرة أخرى بعد %1</translation>
    </message>
    <message>
        <source>Please Enter Valid Password</source>
        <translation>يرجى إدخال كلمة مرور صحيحة</translation>
    </message>
</context>
<context>
    <name>PinLockView</name>
    <message>
        <source>Logout</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>Welcome Back Please Enter Your Last Password</source>
        <translation>مرحبًا بعودتك، يرجى إدخال آخر كلمة مرور استخدمتها</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Please Enter Valid Password</source>
        <translation>يرجى إدخال كلمة مرور صحيحة</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>تسجيل الدخول</translation>
    </message>
</context>
<context>
    <name>Portrait</name>
    <message>
        <source>Name: %1</source>
        <translation>الاسم: %1</translation>
    </message>
    <message>
        <source>Update Customer</source>
        <translation>تحديث العميل</translation>
    </message>
    <message>
        <source>Add Customer</source>
        <translation>إضافة عميل</translation>
    </message>
    <message>
        <source>Update Delivery</source>
        <translation>تحديث التوصيل</translation>
    </message>
    <message>
        <source>Add Delivery</source>
        <translation>إضافة توصيل</translation>
    </message>
    <message>
        <source>Validate And Pay %1</source>
        <extracomment>The pay button; %1 is the amount due with its currency, as &quot;26.50 AED&quot;.</extracomment>
        <translation>تحقّق وادفع %1</translation>
    </message>
    <message>
        <source>Discount %</source>
        <extracomment>Kinds of discount: a percentage of the total, or an amount in dirhams.</extracomment>
        <translation>خصم %</translation>
    </message>
    <message>
        <source>Discount AED</source>
        <translation>خصم AED</translation>
    </message>
    <message>
        <source>Address: %1
 Landmark: %2</source>
        <translation>العنوان: %1
 معلم قريب: %2</translation>
    </message>
    <message>
        <source>No answer from the backend: the order may not have been placed</source>
        <translation>لا ردّ من الخادم: ربما لم يُسجَّل الطلب</translation>
    </message>
    <message>
        <source>The discount must be between 0 and 100 %</source>
        <translation>يجب أن يكون الخصم بين 0 و100 %</translation>
    </message>
    <message>
        <source>The discount must be between 0 and the subtotal</source>
        <translation>يجب أن يكون الخصم بين 0 والمجموع الفرعي</translation>
    </message>
</context>
<context>
    <name>PortraitView</name>
    <message>
        <source>Back</source>
        <extracomment>Button that returns to the selling screen, keeping the cart.</extracomment>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>cancel</source>
        <extracomment>Button that cancels the payment and returns to the selling screen.</extracomment>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Validate And Pay</source>
        <translation>تحقّق وادفع</translation>
    </message>
    <message>
        <source>Payment Details</source>
        <translation>تفاصيل الدفع</translation>
    </message>
    <message>
        <source>Amount To be paid </source>
        <extracomment>Label above the amount due; the trailing space is part of the text.</extracomment>
        <translation>المبلغ المستحق </translation>
    </message>
    <message>
        <source>Subtotal: </source>
        <extracomment>Figure labels of the payment details; each ends with a space before the amount.</extracomment>
        <translation>المجموع الفرعي: </translation>
    </message>
    <message>
        <source>Discount: </source>
        <translation>الخصم: </translation>
    </message>
    <message>
        <source>Total tax: </source>
        <translation>إجمالي الضريبة: </translation>
    </message>
    <message>
        <source>Change remaining: </source>
        <translation>الباقي للعميل: </translation>
    </message>
    <message>
        <source>Select payment type</source>
        <translation>اختر طريقة الدفع</translation>
    </message>
    <message>
        <source>Cash</source>
        <extracomment>Payment types: only the shown names change; the order keeps its English words.</extracomment>
        <translation>نقدًا</translation>
    </message>
    <message>
        <source>Card</source>
        <translation>بطاقة</translation>
    </message>
    <message>
        <source>Cash &amp; card</source>
        <translation>نقدًا وبطاقة</translation>
    </message>
    <message>
        <source>Delivery company</source>
        <translation>شركة توصيل</translation>
    </message>
    <message>
        <source>Dine in</source>
        <extracomment>Order types: eat at the restaurant, delivered, or taken away.</extracomment>
        <translation>تناول في المطعم</translation>
    </message>
    <message>
        <source>Delivery</source>
        <translation>توصيل</translation>
    </message>
    <message>
        <source>Take away</source>
        <translation>سفري</translation>
    </message>
    <message>
        <source>Discount:</source>
        <translation>الخصم:</translation>
    </message>
    <message>
        <source>Distype Type</source>
        <extracomment>Label of the discount kind selector (percentage or amount).</extracomment>
        <translation>نوع الخصم</translation>
    </message>
    <message>
        <source>Cash:</source>
        <translation>نقدًا:</translation>
    </message>
    <message>
        <source>Card:</source>
        <translation>بطاقة:</translation>
    </message>
    <message>
        <source>Card No.:</source>
        <translation>رقم البطاقة:</translation>
    </message>
    <message>
        <source>Please enter card no</source>
        <translation>يرجى إدخال رقم البطاقة</translation>
    </message>
    <message>
        <source>Card Type</source>
        <translation>نوع البطاقة</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message>
        <source>error</source>
        <extracomment>Shown when the delivery companies could not be loaded.</extracomment>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>No Delivery Company found</source>
        <translation>لا توجد شركة توصيل</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Queue Order</source>
        <translation>إضافة الطلب إلى قائمة الانتظار</translation>
    </message>
    <message>
        <source>Not placed: sell again</source>
        <extracomment>For an order without an answer: the cashier knows it was not placed and sells the cart again.</extracomment>
        <translation>لم يُسجَّل: البيع من جديد</translation>
    </message>
</context>
<context>
    <name>PosMenuButton</name>
    <message>
        <source>Menu</source>
        <extracomment>Accessible name of the title bar&apos;s menu button (three dots).</extracomment>
        <translation>القائمة</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>Update Products</source>
        <translation>تحديث المنتجات</translation>
    </message>
    <message>
        <source>Sync Orders</source>
        <translation>مزامنة الطلبات</translation>
    </message>
    <message>
        <source>Remove All Orders</source>
        <translation>حذف جميع الطلبات</translation>
    </message>
</context>
<context>
    <name>PreferenceStore</name>
    <message>
        <source>The saved settings could not be read and were set aside</source>
        <translation>تعذّرت قراءة الإعدادات المحفوظة فنُحّيت جانبًا</translation>
    </message>
</context>
<context>
    <name>ProceedOrderView</name>
    <message>
        <source>TARVIK</source>
        <extracomment>Title of the payment screen: the product&apos;s name in capitals, usually kept as written.</extracomment>
        <translation>TARVIK</translation>
    </message>
    <message>
        <source>Sell this order again?</source>
        <translation>بيع هذا الطلب من جديد؟</translation>
    </message>
    <message>
        <source>If the backend has this order already, selling it again makes it twice. Do this only when you know it was not placed.</source>
        <translation>إذا كان الطلب مسجّلًا على الخادم بالفعل، فإن بيعه من جديد يسجّله مرتين. لا تفعل ذلك إلا إذا كنت متأكدًا من أنه لم يُسجَّل.</translation>
    </message>
</context>
<context>
    <name>ProductGrid</name>
    <message>
        <source>Products</source>
        <translation>المنتجات</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Layout direction of the language: &quot;LTR&quot; (left to right) or &quot;RTL&quot; (right to left). Not a text on screen.</extracomment>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <extracomment>Button of a confirmation dialog.</extracomment>
        <translation>موافق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>Button of a confirmation dialog.</extracomment>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>ReceiptData</name>
    <message>
        <source>POS Invoice</source>
        <translation>فاتورة نقطة البيع</translation>
    </message>
    <message>
        <source>Inv.:</source>
        <translation>رقم الفاتورة:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>التاريخ:</translation>
    </message>
    <message>
        <source>Tr. mode:</source>
        <translation>طريقة الدفع:</translation>
    </message>
    <message>
        <source>item</source>
        <translation>الصنف</translation>
    </message>
    <message>
        <source>qty</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>total(AED)</source>
        <translation>الإجمالي (AED)</translation>
    </message>
    <message>
        <source>Subtotal:</source>
        <translation>المجموع الفرعي:</translation>
    </message>
    <message>
        <source>VAT :</source>
        <translation>ضريبة القيمة المضافة:</translation>
    </message>
    <message>
        <source>Net total:</source>
        <translation>الإجمالي الصافي:</translation>
    </message>
    <message>
        <source>Total items:</source>
        <translation>عدد الأصناف:</translation>
    </message>
    <message>
        <source>thank you</source>
        <translation>شكرًا لكم</translation>
    </message>
    <message>
        <source>Cash</source>
        <translation>نقدًا</translation>
    </message>
    <message>
        <source>Card</source>
        <translation>بطاقة</translation>
    </message>
    <message>
        <source>Cash &amp; card</source>
        <translation>نقدًا وبطاقة</translation>
    </message>
    <message>
        <source>Delivery company</source>
        <translation>شركة توصيل</translation>
    </message>
    <message>
        <source>Receipt:</source>
        <translation>رقم الإيصال:</translation>
    </message>
    <message>
        <source>Discount @ %1%:</source>
        <translation>الخصم %1%:</translation>
    </message>
    <message>
        <source>Discount:</source>
        <translation>الخصم:</translation>
    </message>
</context>
<context>
    <name>ReceiptPrinting</name>
    <message>
        <source>Receipt printer: out of paper</source>
        <translation>طابعة الإيصالات: نفد الورق</translation>
    </message>
    <message>
        <source>Receipt printer: cover open</source>
        <translation>طابعة الإيصالات: الغطاء مفتوح</translation>
    </message>
    <message>
        <source>Receipt printer: offline</source>
        <translation>طابعة الإيصالات: غير متصلة</translation>
    </message>
    <message>
        <source>Receipt printer: not reachable</source>
        <translation>طابعة الإيصالات: تعذّر الوصول إليها</translation>
    </message>
    <message>
        <source>Receipt printer: the print server has no queue %1 (receiptPrinter)</source>
        <translation>طابعة الإيصالات: لا توجد لدى خادم الطباعة قائمة انتظار باسم %1 (receiptPrinter)</translation>
    </message>
    <message>
        <source>Receipt printer: the print server cannot be reached (receiptPrinter)</source>
        <translation>طابعة الإيصالات: تعذّر الوصول إلى خادم الطباعة (receiptPrinter)</translation>
    </message>
    <message>
        <source>Receipt printer: no such print queue</source>
        <translation>طابعة الإيصالات: قائمة انتظار الطباعة غير موجودة</translation>
    </message>
</context>
<context>
    <name>RefusedOrderListModel</name>
    <message>
        <source>Queued %1</source>
        <translation>في قائمة الانتظار منذ %1</translation>
    </message>
    <message>
        <source>Refused with status %1</source>
        <translation>مرفوض بالحالة %1</translation>
    </message>
    <message>
        <source>The order&apos;s document is missing</source>
        <translation>مستند الطلب مفقود</translation>
    </message>
    <message>
        <source>The order&apos;s document cannot be read</source>
        <translation>تعذّرت قراءة مستند الطلب</translation>
    </message>
    <message>
        <source>%1 × %2</source>
        <extracomment>A line of a refused order: its quantity, then the product&apos;s name.</extracomment>
        <translation>%1 × %2</translation>
    </message>
    <message>
        <source>   %1</source>
        <extracomment>The line&apos;s amount after the product&apos;s name; %1 is the amount with its currency, as &quot;25.00 AED&quot;.</extracomment>
        <translation>   %1</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <extracomment>%1 is the amount with its currency, as &quot;25.00 AED&quot;.</extracomment>
        <translation>الإجمالي: %1</translation>
    </message>
</context>
<context>
    <name>RefusedOrdersPageView</name>
    <message>
        <source>Refused Orders</source>
        <translation>الطلبات المرفوضة</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message>
        <source>No Refused Orders</source>
        <translation>لا توجد طلبات مرفوضة</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Are You Sure ?</source>
        <translation>هل أنت متأكد؟</translation>
    </message>
    <message>
        <source>This order will be removed permanently.</source>
        <translation>سيُزال هذا الطلب نهائيًا.</translation>
    </message>
</context>
<context>
    <name>ReportLayout</name>
    <message>
        <source>Dine in</source>
        <translation>تناول في المطعم</translation>
    </message>
    <message>
        <source>Delivery</source>
        <translation>توصيل</translation>
    </message>
    <message>
        <source>Take away</source>
        <translation>سفري</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(لا شيء)</translation>
    </message>
    <message>
        <source>Till %1, shift %2</source>
        <translation>الصندوق %1، الوردية %2</translation>
    </message>
    <message>
        <source>Opened %1 by %2</source>
        <translation>فُتحت %1 بواسطة %2</translation>
    </message>
    <message>
        <source>Float</source>
        <translation>الرصيد الافتتاحي</translation>
    </message>
    <message>
        <source>Float (opened by the first sale)</source>
        <translation>الرصيد الافتتاحي (فُتحت بأول عملية بيع)</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>الطلبات</translation>
    </message>
    <message>
        <source>Gross</source>
        <translation>الإجمالي قبل الخصم</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>ضريبة القيمة المضافة</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>الخصم</translation>
    </message>
    <message>
        <source>Net</source>
        <translation>الصافي</translation>
    </message>
    <message>
        <source>Pay types</source>
        <translation>طرق الدفع</translation>
    </message>
    <message>
        <source>Cash</source>
        <translation>نقدًا</translation>
    </message>
    <message>
        <source>of which cash &amp; card</source>
        <translation>منها نقدًا وبطاقة</translation>
    </message>
    <message>
        <source>Card</source>
        <translation>بطاقة</translation>
    </message>
    <message>
        <source>No pay type</source>
        <translation>بلا طريقة دفع</translation>
    </message>
    <message>
        <source>Order types</source>
        <translation>أنواع الطلبات</translation>
    </message>
    <message>
        <source>Orders by state</source>
        <translation>الطلبات حسب الحالة</translation>
    </message>
    <message>
        <source>Placed</source>
        <translation>مقدمة</translation>
    </message>
    <message>
        <source>Sent from the queue</source>
        <translation>أُرسلت من قائمة الانتظار</translation>
    </message>
    <message>
        <source>Waiting to be sent</source>
        <translation>بانتظار الإرسال</translation>
    </message>
    <message>
        <source>Set aside (refused)</source>
        <translation>موضوعة جانبًا (مرفوضة)</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>محذوفة</translation>
    </message>
    <message>
        <source>No answer yet (may be at the backend)</source>
        <translation>بلا رد بعد (قد تكون لدى الخادم)</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>الدرج</translation>
    </message>
    <message>
        <source>Cash from sales</source>
        <translation>النقد من المبيعات</translation>
    </message>
    <message>
        <source>Cash in</source>
        <translation>إيداع نقدي</translation>
    </message>
    <message>
        <source>Cash out</source>
        <translation>سحب نقدي</translation>
    </message>
    <message>
        <source>No sale</source>
        <translation>فتح بلا بيع</translation>
    </message>
    <message>
        <source>Cash expected in the drawer</source>
        <translation>النقد المتوقع في الدرج</translation>
    </message>
    <message>
        <source>Expected</source>
        <translation>المتوقع</translation>
    </message>
    <message>
        <source>Counted</source>
        <translation>المعدود</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>الفرق</translation>
    </message>
    <message>
        <source>1 order waiting to be sent, %1 AED</source>
        <translation>طلب واحد بانتظار الإرسال، %1 AED</translation>
    </message>
    <message>
        <source>%1 orders waiting to be sent, %2 AED</source>
        <translation>%1 طلبات بانتظار الإرسال، %2 AED</translation>
    </message>
    <message>
        <source>X report</source>
        <translation>تقرير X</translation>
    </message>
    <message>
        <source>As at %1</source>
        <translation>حتى %1</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>نسخة</translation>
    </message>
    <message>
        <source>Closed %1 by %2</source>
        <translation>أُغلقت %1 بواسطة %2</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>عدّ</translation>
    </message>
    <message>
        <source>Reason: %1</source>
        <translation>السبب: %1</translation>
    </message>
    <message>
        <source>Orders waiting at the close</source>
        <translation>طلبات كانت بانتظار الإرسال عند الإغلاق</translation>
    </message>
    <message>
        <source>%1, sent since</source>
        <translation>%1، أُرسل بعد ذلك</translation>
    </message>
    <message>
        <source>%1, removed since</source>
        <translation>%1، حُذف بعد ذلك</translation>
    </message>
    <message>
        <source>%1, set aside</source>
        <translation>%1، موضوع جانبًا</translation>
    </message>
    <message>
        <source>Z %1</source>
        <extracomment>The name of a close (Z report) by its number: &quot;Z 0001&quot;.</extracomment>
        <translation>Z %1</translation>
    </message>
</context>
<context>
    <name>ReportView</name>
    <message>
        <source>Report</source>
        <extracomment>Accessible name of the list of a report&apos;s rows.</extracomment>
        <translation>التقرير</translation>
    </message>
</context>
<context>
    <name>ResponsePageView</name>
    <message>
        <source>Order Response</source>
        <translation>نتيجة الطلب</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search products</source>
        <translation>البحث عن المنتجات</translation>
    </message>
    <message>
        <source>Search products (%1)</source>
        <extracomment>%1 is the keyboard shortcut, as &quot;Ctrl+F&quot;.</extracomment>
        <translation>البحث عن المنتجات (%1)</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>مسح البحث</translation>
    </message>
</context>
<context>
    <name>Shifts</name>
    <message>
        <source>A shift is open already: close it before opening another</source>
        <translation>هناك وردية مفتوحة: أغلقها قبل فتح أخرى</translation>
    </message>
    <message>
        <source>Open a shift and count its float before the first sale</source>
        <translation>افتح وردية واعدد رصيدها الافتتاحي قبل أول عملية بيع</translation>
    </message>
</context>
<context>
    <name>SplashScreenView</name>
    <message>
        <source>Tarvik</source>
        <extracomment>Accessible name of the start picture: the product&apos;s name, usually kept as written.</extracomment>
        <translation>Tarvik</translation>
    </message>
</context>
<context>
    <name>SuccessPage</name>
    <message>
        <source>Order Placed</source>
        <translation>تم تقديم الطلب</translation>
    </message>
    <message>
        <source>Thank for order in tarvik</source>
        <translation>شكرًا لطلبك في tarvik</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>متابعة</translation>
    </message>
</context>
<context>
    <name>TabletView</name>
    <message>
        <source>Tarvik</source>
        <extracomment>Accessible name of the logo: the product&apos;s name, usually kept as written.</extracomment>
        <translation>Tarvik</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>اسم المستخدم</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Show Password</source>
        <translation>إظهار كلمة المرور</translation>
    </message>
    <message>
        <source>Hide Password</source>
        <translation>إخفاء كلمة المرور</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>تسجيل الدخول</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>جارٍ تسجيل الدخول</translation>
    </message>
    <message>
        <source>Powered by Ostrelund</source>
        <extracomment>Footer; &quot;Ostrelund&quot; is a company name, kept as written.</extracomment>
        <translation>بدعم من Ostrelund</translation>
    </message>
</context>
<context>
    <name>TillInput</name>
    <message>
        <source>Enter an amount, such as 150.00</source>
        <translation>أدخل مبلغًا، مثل 150.00</translation>
    </message>
    <message>
        <source>An amount cannot be negative</source>
        <translation>لا يمكن أن يكون المبلغ سالبًا</translation>
    </message>
    <message>
        <source>The amount is too large: at most %1</source>
        <translation>المبلغ كبير جدًا: الحد الأقصى %1</translation>
    </message>
    <message>
        <source>Enter an amount above 0.00</source>
        <translation>أدخل مبلغًا أكبر من 0.00</translation>
    </message>
    <message>
        <source>Enter a reason</source>
        <translation>أدخل السبب</translation>
    </message>
    <message>
        <source>The reason is too long: at most 200 characters</source>
        <translation>السبب طويل جدًا: 200 حرف على الأكثر</translation>
    </message>
</context>
<context>
    <name>TillMenu</name>
    <message>
        <source>No shift open</source>
        <translation>لا توجد وردية مفتوحة</translation>
    </message>
    <message>
        <source>Shift %1 since %2</source>
        <translation>الوردية %1 منذ %2</translation>
    </message>
    <message>
        <source>Shift %1 since %2, %3</source>
        <translation>الوردية %1 منذ %2، %3</translation>
    </message>
    <message>
        <source>Open Shift</source>
        <translation>فتح وردية</translation>
    </message>
    <message>
        <source>Cash In</source>
        <translation>إيداع نقدي</translation>
    </message>
    <message>
        <source>Cash Out</source>
        <translation>سحب نقدي</translation>
    </message>
    <message>
        <source>X Report</source>
        <translation>تقرير X</translation>
    </message>
    <message>
        <source>Close Shift</source>
        <translation>إغلاق الوردية</translation>
    </message>
</context>
<context>
    <name>TillReports</name>
    <message>
        <source>This shift is closed already</source>
        <translation>هذه الوردية مغلقة بالفعل</translation>
    </message>
    <message>
        <source>The difference is more than %1: give a reason</source>
        <translation>الفرق أكبر من %1: اذكر السبب</translation>
    </message>
</context>
<context>
    <name>WorkProgress</name>
    <message>
        <source>Sending orders: %1 of %2 sent</source>
        <translation>إرسال الطلبات: أُرسل %1 من %2</translation>
    </message>
    <message>
        <source>Updating products</source>
        <translation>جارٍ تحديث المنتجات</translation>
    </message>
    <message>
        <source>Refreshing completed orders</source>
        <translation>جارٍ تحديث الطلبات المكتملة</translation>
    </message>
</context>
<context>
    <name>XReportPageView</name>
    <message>
        <source>X Report</source>
        <translation>تقرير X</translation>
    </message>
    <message>
        <source>Closed Shifts</source>
        <translation>الورديات المغلقة</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>طباعة</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message>
        <source>No shift is open. The first sale opens one.</source>
        <translation>لا توجد وردية مفتوحة. أول عملية بيع تفتح واحدة.</translation>
    </message>
</context>
<context>
    <name>ZReportPage</name>
    <message>
        <source>Z report</source>
        <translation>تقرير Z</translation>
    </message>
</context>
<context>
    <name>ZReportPageView</name>
    <message>
        <source>Print</source>
        <translation>طباعة</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tarvik POS cannot start: its data folder %1 cannot be written. Free some space on the disk, or have the folder made writable, then start it again.</source>
        <translation>لا يمكن تشغيل Tarvik POS: لا يمكن الكتابة في مجلد بياناته %1. أفرغ بعض المساحة على القرص، أو اجعل المجلد قابلًا للكتابة، ثم شغّله من جديد.</translation>
    </message>
    <message>
        <source>Tarvik POS is already running</source>
        <translation>Tarvik POS قيد التشغيل بالفعل</translation>
    </message>
</context>
</TS>
